/*
 * Builds the report of the grades given in a program's classes, a page per class with its teachers
 * and students, and offers what the windows asking for it need: running it, wiring their buttons
 * and showing a warning. ExecutaConceitos creates the report, has Configura fill the header and
 * open the class query, and hands it over to be shown or printed. While it prints, a hook on the
 * teachers' band calls abreDaTurma, which reopens the teacher and student queries for the current
 * class. Between those steps the object keeps the period, for these queries, and a row counter,
 * for the alternating background.
 */
#include "ensino/relconceitosatividade.h"

#include "ensino/comum.h"
#include "frame/dados.h"
#include "frame/formpreview.h"
#include "frame/previewpadrao.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "platform/ui/messages.h"
#include "platform/util/sqlutil.h"

#include <QAbstractButton>
#include <QLocale>
#include <QMdiSubWindow>
#include <algorithm>

namespace ensino {

namespace {

// Used by the attendance expression and by the hook that shows the "%", which must test the same
// field.
const QString kFrequencia = QStringLiteral("Frequencia");

// The version's name valid in the class's period, else the activity's; the
// offering's subtitle after it.
const char* const kSqlTurmasConceitos =
    "SELECT HT.CodAtividadeEnsino, HT.CodTurma, HT.NrSeqTurma, "
    "COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino) || CASE WHEN "
    "COALESCE(HT.SubTitulo, '') = '' THEN '' ELSE ' - ' || HT.SubTitulo END AS NomeAtividade, "
    "COALESCE(DT.CodSemanticoDisciplina, AE.SiglaAtividadeEnsino) AS Sigla, "
    "AE.NomeAtividadeEnsino "
    "FROM HISTORICOTURMA HT "
    "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = HT.CodAtividadeEnsino "
    "LEFT JOIN DISCIPLINATEMPORAL DT ON DT.CodAtividadeEnsino = HT.CodAtividadeEnsino "
    "AND DT.PeriodoLetivoInicio <= HT.PeriodoLetivoValidade "
    "AND COALESCE(DT.PeriodoLetivoFim, 9999999) >= HT.PeriodoLetivoValidade "
    "WHERE HT.PeriodoLetivoValidade = :Periodo AND AE.CodOrgao = :CodOrgao "
    "AND AE.CodNivelCurso = 2 AND EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG H "
    "WHERE H.CodAtividadeEnsino = HT.CodAtividadeEnsino AND H.CodTurma = HT.CodTurma "
    "AND H.NrSeqTurma = HT.NrSeqTurma AND H.PeriodoLetivoValidade = HT.PeriodoLetivoValidade "
    "AND H.TipoRelacao IN (%1))";

// Run once for each class, with :A, :T and :S holding its activity, class and sequence. kSqlAlunos
// uses the same four parameter names, which lets abreDaTurma fill both queries in one loop.
const char* const kSqlProfessores =
    "SELECT P.NomePessoa AS Professor FROM DOCENTETURMA D "
    "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = D.CodPessoa "
    "WHERE D.CodAtividadeEnsino = :A AND D.CodTurma = :T AND D.NrSeqTurma = :S "
    "AND D.PeriodoLetivoValidade = :Periodo ORDER BY P.NomePessoa";

// Special students (a link of ALUNODISCIPLINAPG) read "Esp"; the others
// their course's level.
const char* const kSqlAlunos =
    "SELECT P.NomePessoa, H.CodPessoa, CASE WHEN AD.CodPessoa IS NOT NULL THEN 'Esp' "
    "ELSE N.SiglaNivelCursoPG END AS NomeNivelCurso, COALESCE(H.Conceito, '') AS Conceito, "
    "H.Frequencia, TR.DenominacaoTipoRelacao "
    "FROM HISTORICOMATRICULATURMAPG H "
    "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = H.CodPessoa "
    "LEFT JOIN TIPORELACAO TR ON TR.TipoRelacao = H.TipoRelacao "
    "LEFT JOIN ALUNODISCIPLINAPG AD ON AD.CodPessoa = H.CodPessoa "
    "AND AD.NrSeqAlunoDisciplinaPG = H.NrSeqAlunoDisciplinaPG "
    "LEFT JOIN ALUNOCURSOPG AC ON AC.CodPessoa = H.CodPessoa "
    "AND AC.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG "
    "LEFT JOIN CURSOPG C ON C.CodCurso = AC.CodCurso "
    "LEFT JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = C.CodNivelCursoPG "
    "WHERE H.CodAtividadeEnsino = :A AND H.CodTurma = :T AND H.NrSeqTurma = :S "
    "AND H.PeriodoLetivoValidade = :Periodo AND H.TipoRelacao IN (%1) "
    "ORDER BY P.NomePessoa, H.CodPessoa";

// Gives a null image when no logo could be loaded; the constructor then hides the picture.
QImage brasao(const QSqlDatabase& database)
{
    QImage imagem;
    const QVariant logo = db::selectValue(
        database,
        QStringLiteral("SELECT Logotipo FROM ADMINI.LOGOTIPOORGAO WHERE CodOrgao = :CodOrgao"),
        {{QStringLiteral("CodOrgao"), 1}});
    frame::TDados::CarregaFoto(logo.toByteArray(), &imagem);
    return imagem;
}

// The light grey behind every other student row.
QImage fundoCinza()
{
    // One pixel is enough for a plain colour; the picture control that shows it takes the size of
    // the row.
    QImage fundo(1, 1, QImage::Format_RGB32);
    fundo.fill(QColor(233, 235, 235));
    return fundo;
}

// The names must belong to controls already in the layout, because the result of each lookup is
// used directly. Call it only after the constructor has built the bands.
void mostra(report::Report& r, std::initializer_list<const char*> nomes, bool visivel)
{
    for (const char* nome : nomes)
        r.control(QLatin1String(nome))->visible = visivel;
}

} // namespace

// Goes as text into the IN lists of both the class and the student statements. Sharing it keeps
// them in step: a class is listed only if it has a student with one of these types, and those are
// the students printed under it. A code added here reaches both.
QString TiposRelacaoListados()
{
    return QStringLiteral("1, 2, 3, 6, 10");
}

// Lays out the bands with all the optional columns present; Configura later hides those not asked
// for, so it needs the control names given here.
TRelConceitosAtividade::TRelConceitosAtividade(QSqlDatabase database, QObject* parent)
    : TRelatorioPadrao(parent), QueryPrincipal(database), QueryProfessores(database),
      QueryAlunos(database)
{
    firstPageHeader = true;
    // Configura returns nothing and so gives no sign of an empty selection; with this set, the
    // report is produced in that case too.
    printIfEmpty = true;
    dataSet = &QueryPrincipal;
    title = QStringLiteral("Conceitos");
    // The texts of the two detail queries do not depend on the choices, so they are set once;
    // abreDaTurma changes only their parameters. The main query's text is built in Configura.
    QueryProfessores.setSql(QLatin1String(kSqlProfessores));
    QueryAlunos.setSql(QString::fromLatin1(kSqlAlunos).arg(TiposRelacaoListados()));
    const double w = printableWidth();
    // The height of the coat of arms. Its width keeps the proportion 119 to 223, about 8.5 here,
    // and so ends before the texts that start at 12.
    const double altura = 16;
    const QImage armas = brasao(database);

    // The unit, program and period are filled in by Configura.
    pageHeader = report::band(
        QStringLiteral("PageHeaderBandPadrao"), report::BandKind::PageHeader, 31,
        {report::picture(QStringLiteral("Brasao"), armas)
             .at(0, 0.5, altura * 119 / 223, altura)
             .visible(!armas.isNull()),
         report::label(QStringLiteral("QRLabelUniversidade"), QStringLiteral("UNIVERSIDADE QORVA"))
             .at(12, 1)
             .points(11)
             .bold(),
         report::label(QStringLiteral("QRLabelNomeOrgao")).at(12, 6.5, w - 60),
         report::label(QStringLiteral("QRLabelNomePrograma")).at(12, 10.5, w - 60).bold(),
         report::label(QStringLiteral("LTitulo"), QStringLiteral("Conceitos"))
             .at(0, 17, w)
             .points(12)
             .bold()
             .align(Qt::AlignHCenter | Qt::AlignTop),
         report::label(QStringLiteral("QRLabelPeriodo"))
             .at(0, 23, w)
             .align(Qt::AlignHCenter | Qt::AlignTop),
         report::label(QStringLiteral("QRLabel998"), QStringLiteral("Página:")).at(w - 36, 1),
         report::systemData(QStringLiteral("LNroPagina"), report::SystemDataKind::PageNumber)
             .at(w - 24, 1, 8)
             .align(Qt::AlignRight | Qt::AlignTop),
         report::label(QStringLiteral("LTotPaginas"), QStringLiteral(" ")).at(w - 16, 1),
         report::label(QStringLiteral("QRLabel997"), QStringLiteral("Data:")).at(w - 36, 5),
         report::label(
             QStringLiteral("LDtEmissao"),
             QLocale().toString(db::Clock::nowOn(database).date(), QStringLiteral("dd/MM/yyyy")))
             .at(w - 24, 5),
         report::line(QStringLiteral("QRShapeCabecalho"), 0, 29.5, w)});

    // A page per class.
    auto turma = report::band(
        QStringLiteral("GroupHeaderTurma"), report::BandKind::GroupHeader, 12,
        {report::label(QStringLiteral("QRLabelAtividade"), QStringLiteral("Atividade de Ensino:"))
             .at(0, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextAtividade"), QStringLiteral("NomeAtividade"))
             .at(34, 1, w - 34),
         report::label(QStringLiteral("QRLabelTurma"), QStringLiteral("Turma:")).at(0, 6).bold(),
         report::dataField(QStringLiteral("QRDBTextTurma"), kTurma).at(13, 6, 10),
         report::label(QStringLiteral("QRLabelSigla"), QStringLiteral("Sigla:")).at(30, 6).bold(),
         report::dataField(QStringLiteral("QRDBTextSigla"), QStringLiteral("Sigla"))
             .at(42, 6, 40)});
    turma->newPage = true;
    // The three values together name the class. Without the sequence, two offerings of the same
    // activity and class code would run together on one page.
    turma->breakValue = [this] {
        return QVariant(texto(kAtividade) + QLatin1Char('|') + texto(kTurma) + QLatin1Char('|') +
                        texto(kSeq));
    };
    groups.push_back(turma);

    auto professores = report::band(
        QStringLiteral("SubDetailProfessores"), report::BandKind::SubDetail, 4.5,
        {report::dataField(QStringLiteral("QRDBTextProfessor"), QStringLiteral("Professor"))
             .at(24, 0.5, w - 24)});
    // Configura replaces this with a null pointer when the teachers are not wanted, and puts it
    // back when they are.
    professores->dataSet = &QueryProfessores;
    professores->header = report::band(
        QStringLiteral("ChildProfessores"), report::BandKind::Child, 5,
        {report::label(QStringLiteral("QRLabelProfessores"), QStringLiteral("Professores:"))
             .at(0, 0.5)
             .bold()});
    // Loads the students too, since their band has no such hook. It has to be on the first band of
    // subDetails so that the students' query is already on the right class when its turn comes.
    professores->masterRow = [this] { abreDaTurma(); };

    // The grey picture covers the full row and is listed ahead of the texts that share its area.
    // The column positions from 0 to 158 are matched by the headings below, so a column must be
    // moved in both.
    auto alunos = report::band(
        QStringLiteral("SubDetailAlunos"), report::BandKind::SubDetail, 4.5,
        {report::picture(QStringLiteral("QRShapeFundo"), fundoCinza()).at(0, 0, w, 4.5),
         report::dataField(QStringLiteral("QRDBTextCodPessoa"), QStringLiteral("CodPessoa"))
             .at(0, 0.5, 16),
         report::dataField(QStringLiteral("QRDBTextNivel"), QStringLiteral("NomeNivelCurso"))
             .at(18, 0.5, 10),
         report::dataField(QStringLiteral("QRDBTextNome"), QStringLiteral("NomePessoa"))
             .at(30, 0.5, 88),
         report::dataField(QStringLiteral("QRDBTextConceito"), QStringLiteral("Conceito"))
             .at(122, 0.5, 14),
         report::expression(QStringLiteral("QRExprFrequencia"),
                            [this] {
                                // A missing attendance reads "---", which keeps it apart from a
                                // real 0. Numbers follow the locale with up to six significant
                                // digits and no trailing zeros: 100.0 prints as 100, and 87.5 as
                                // 87,5 where the comma is the decimal sign.
                                const db::Field f = QueryAlunos.field(kFrequencia);
                                return f.isNull() ? QStringLiteral("---")
                                                  : QLocale().toString(f.asFloat(), 'g', 6);
                            })
             .at(138, 0.5, 13)
             .align(Qt::AlignRight | Qt::AlignTop),
         report::label(QStringLiteral("QRLabelPorcento"), QStringLiteral("%")).at(151.5, 0.5),
         report::dataField(QStringLiteral("QRDBTextSituacao"),
                           QStringLiteral("DenominacaoTipoRelacao"))
             .at(158, 0.5, w - 158)});
    alunos->dataSet = &QueryAlunos;
    alunos->header = report::band(
        QStringLiteral("ColumnHeaderAlunos"), report::BandKind::Child, 7,
        {report::label(QStringLiteral("QRLabelCartao"), QStringLiteral("Cartão")).at(0, 2).bold(),
         report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno")).at(18, 2).bold(),
         report::label(QStringLiteral("QRLabelNomeAluno"), QStringLiteral("Nome do Aluno"))
             .at(30, 2)
             .bold(),
         report::label(QStringLiteral("QRLabelConceito"), QStringLiteral("Conceito"))
             .at(122, 2)
             .bold(),
         report::label(QStringLiteral("QRLabelFrequencia"), QStringLiteral("Freqüência"))
             .at(138, 2)
             .bold(),
         report::label(QStringLiteral("QRLabelSituacao"), QStringLiteral("Situação"))
             .at(158, 2)
             .bold(),
         report::line(QStringLiteral("QRShapeColunas"), 0, 6.5, w)});
    // Starts the count again with the column headings, so that the first student below them is on
    // white whatever the number of students in the class before.
    alunos->header->beforePrint = [this](report::Band&, bool&) { m_linha = 0; };
    // Rows alternate white and grey, white first; "%" only after a number.
    alunos->beforePrint = [this](report::Band& b, bool&) {
        // Tested before the counter moves: row 0 is white, row 1 grey, row 2 white.
        b.control(QStringLiteral("QRShapeFundo"))->visible = m_linha % 2 == 1;
        ++m_linha;
        // This runs for each row and overwrites the visibility Configura gave the label, so it
        // must also ask whether the attendance column is shown; otherwise the sign would come back
        // on its own when the column is hidden.
        b.control(QStringLiteral("QRLabelPorcento"))->visible =
            b.control(QStringLiteral("QRExprFrequencia"))->visible &&
            !QueryAlunos.field(kFrequencia).isNull();
    };
    alunos->footer = report::band(
        QStringLiteral("GroupFooterTurma"), report::BandKind::Child, 8,
        {report::line(QStringLiteral("QRShapeTotal"), 0, 1, w),
         report::label(QStringLiteral("QRLabelTotal"), QStringLiteral("Total de Alunos:"))
             .at(0, 2.5)
             .bold(),
         report::expression(QStringLiteral("QRExprTotal"), [this] {
             // Counts the rows of the query as it is open for the current class, so the total
             // holds only after abreDaTurma has run for that class.
             return QString::number(QueryAlunos.recordCount());
         }).at(30, 2.5, 20)});
    // The teachers come before the students because their hook opens both queries.
    subDetails = {professores, alunos};
}

TRelConceitosAtividade::~TRelConceitosAtividade() = default;

// Reads a field of the class on which the main query stands, as text, for the group's key and the
// class parameter of the detail queries.
QString TRelConceitosAtividade::texto(const QString& campo)
{
    return QueryPrincipal.field(campo).asString();
}

// Must run before printing. It fills the header, builds and opens the class query, stores the
// period and applies the optional columns; since each setting is assigned whether on or off, a
// later call with other choices leaves none of the earlier ones behind.
void TRelConceitosAtividade::Configura(const ConfigConceitos& config)
{
    const QSqlDatabase database = QueryPrincipal.database();
    // The unit above the program is found here through CodOrgaoReferencia, not through the
    // hierarchical superior that the report of offered classes uses. It is left blank for
    // multidisciplinary programs, and the left join keeps the program's name when no such unit
    // exists.
    const db::RowSet orgao = db::select(
        database,
        QStringLiteral("SELECT UPPER(O.NomeOrgao) AS NomePrograma, CASE WHEN EXISTS (SELECT 1 "
                       "FROM PROGRAMAPG PP WHERE PP.CodOrgao = O.CodOrgao AND "
                       "PP.IndicadorMultidisciplinar = 'S') THEN '' ELSE R.NomeOrgao END AS "
                       "NomeOrgao FROM ADMINI.ORGAO O LEFT JOIN ADMINI.ORGAO R ON R.CodOrgao = "
                       "O.CodOrgaoReferencia WHERE O.CodOrgao = :O"),
        {{QStringLiteral("O"), config.orgao}});
    control(QStringLiteral("QRLabelNomePrograma"))->text =
        orgao.size() ? orgao.text(0, QStringLiteral("NomePrograma")) : QString();
    control(QStringLiteral("QRLabelNomeOrgao"))->text =
        orgao.size() ? orgao.text(0, QStringLiteral("NomeOrgao")) : QString();
    const db::RowSet periodo =
        db::select(database,
                   QStringLiteral("SELECT AnoPeriodo, OrdemPeriodo FROM PERIODOLETIVO WHERE "
                                  "CodPeriodoLetivo = :P"),
                   {{QStringLiteral("P"), config.periodo}});
    // Year and order, such as "2024/1"; blank when the period is not found.
    control(QStringLiteral("QRLabelPeriodo"))->text =
        periodo.size() ? QStringLiteral("%1/%2")
                             .arg(periodo.integer(0, QStringLiteral("AnoPeriodo")))
                             .arg(periodo.integer(0, QStringLiteral("OrdemPeriodo")))
                       : QString();

    // The list of types is put in place of %1 before anything else is added to the statement.
    QString sql = QString::fromLatin1(kSqlTurmasConceitos).arg(TiposRelacaoListados());
    // With an activity only that class is listed. The three parameters named here get their values
    // further down under the same condition, and the two tests must stay alike.
    if (config.atividade != 0)
        sql = util::AdicionaCriterioSQL(sql, QStringLiteral("HT.CodAtividadeEnsino = :AtEnsino "
                                                            "AND HT.CodTurma = :Turma AND "
                                                            "HT.NrSeqTurma = :SeqTurma"));
    // Sigla is the printed column, so that order follows the code of the version valid in the
    // period. The order by name uses the activity's own name instead, not the printed one, which
    // may come from the version and carry a subtitle. Class and sequence settle ties in both
    // cases.
    sql += config.ordemSigla ? QStringLiteral(" ORDER BY Sigla, HT.CodTurma, HT.NrSeqTurma")
                             : QStringLiteral(" ORDER BY AE.NomeAtividadeEnsino, HT.CodTurma, "
                                              "HT.NrSeqTurma");
    // The query is closed before its text changes, and the parameters are given after the new text
    // and before it is opened.
    QueryPrincipal.close();
    QueryPrincipal.setSql(sql);
    QueryPrincipal.setParam(QStringLiteral("Periodo"), config.periodo);
    QueryPrincipal.setParam(QStringLiteral("CodOrgao"), config.orgao);
    if (config.atividade != 0) {
        QueryPrincipal.setParam(QStringLiteral("AtEnsino"), config.atividade);
        QueryPrincipal.setParam(QStringLiteral("Turma"), config.turma);
        QueryPrincipal.setParam(QStringLiteral("SeqTurma"), config.nrSeqTurma);
    }
    // Kept for abreDaTurma, which needs the period for each class: the main query does not select
    // it.
    m_periodo = config.periodo;

    // The heading, the value and the "%" go together. The hook of the student rows decides on the
    // "%" again, taking the visibility set here for the value as its guide.
    mostra(*this, {"QRLabelFrequencia", "QRExprFrequencia", "QRLabelPorcento"}, config.frequencia);
    mostra(*this, {"QRLabelSituacao", "QRDBTextSituacao"}, config.situacao);
    // Without a data set the band has no teachers to list. Only the data set is taken away; the
    // band and its hook stay in place.
    band(QStringLiteral("SubDetailProfessores"))->dataSet =
        config.professores ? &QueryProfessores : nullptr;
    m_linha = 0;
    QueryPrincipal.open();
}

// Runs both detail statements again for the class on which the main query stands, so a report of
// 30 classes makes 60 of these reads. Configura must have stored the period before.
void TRelConceitosAtividade::abreDaTurma()
{
    for (db::QueryDataSet* q : {&QueryProfessores, &QueryAlunos}) {
        // Closes the rows of the class before, so that the new parameters take effect when the
        // query is opened again.
        q->close();
        q->setParam(QStringLiteral("A"), QueryPrincipal.field(kAtividade).asInteger());
        // The class code is bound as text, whereas the activity and the sequence are bound as
        // integers.
        q->setParam(QStringLiteral("T"), texto(kTurma));
        q->setParam(QStringLiteral("S"), QueryPrincipal.field(kSeq).asInteger());
        q->setParam(QStringLiteral("Periodo"), m_periodo);
        q->open();
    }
}

} // namespace ensino

namespace ensino {

// The report has no parent, so the unique_ptr is its only owner: it frees the report if Configura
// throws, and otherwise passes it to pedidos, after which it must not be used here. Configura
// comes first so that the report is handed over with its query already open.
void ExecutaConceitos(QSqlDatabase database, const ConfigConceitos& config, bool imprime,
                      frame::PedidosRelatorio& pedidos)
{
    auto relatorio = std::make_unique<TRelConceitosAtividade>(database);
    relatorio->Configura(config);
    pedidos.Executa(std::move(relatorio), imprime);
}

// janela is the context of each connection, so Qt drops them when the window is destroyed and no
// click reaches a closed one. Both request buttons share solicita and differ only in its argument.
void LigaBotoesRelatorio(QWidget* janela, QAbstractButton* imprimir, QAbstractButton* visualizar,
                         QAbstractButton* fechar, std::function<void(bool imprime)> solicita)
{
    // The outer lambda holds its own copy of solicita, because the parameter is gone by the time
    // of a click; the inner one just refers to that copy.
    QObject::connect(visualizar, &QAbstractButton::clicked, janela,
                     [solicita] { ui::reportErrors([&solicita] { solicita(false); }); });
    QObject::connect(imprimir, &QAbstractButton::clicked, janela,
                     [solicita] { ui::reportErrors([&solicita] { solicita(true); }); });
    QObject::connect(fechar, &QAbstractButton::clicked, janela, [janela] {
        // In an MDI area the window's parent is the subwindow that frames it, and closing that
        // takes both away. A window on its own, with another parent or none, fails the cast and is
        // closed directly.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
            sub->close();
        else
            janela->close();
    });
}

// Offers only an OK button and returns nothing, so a caller that must not go on after the warning
// has to return by itself.
void AvisoRelatorio(const QString& texto)
{
    ui::MessageService::instance().show(ui::MessageKind::Warning, texto, QMessageBox::Ok,
                                        QStringLiteral("Sistema Trelmo"));
}

} // namespace ensino
