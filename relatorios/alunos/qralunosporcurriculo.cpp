/*
 * Lists the students assigned to the curricular structures of one unit's courses, on a new page
 * for each course, level, structure and area. The heading is not in the group band but hangs under
 * the page header, so it is printed on every page with the values of the current row.
 * InicializaRelatorio sets the program label and m_ativos, adds a condition for each choice made
 * and opens Query1. It has to run before printing, because the bands read all of these only then.
 */
#include "relatorios/alunos/qralunosporcurriculo.h"

#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/criteriosrelatorio.h"

#include <QImage>

namespace relalunos {

namespace {

// The assignments to structures of the unit's courses.
const QString kSql = QStringLiteral(
    "select distinct ACPG.CodCurso, ACPG.CodCurriculoPG, CRPG.NomeCurriculo, v_P.CodPessoa, "
    "v_P.NomePessoa, A.DataIngresso, A.DataSaida, NC.NomeNivelCursoPG, CC.NomeAreaConcentracao, "
    "CU.NomeCurso "
    " from ALUNOCURRICULOPG ACPG "
    " join ALUNOCURSOPG APG on (APG.CodPessoa = ACPG.CodPessoa and APG.NrSeqAlunoCursoPG = "
    "ACPG.NrSeqAlunoCursoPG) "
    " join ALUNOPG A on (A.CodPessoa = APG.CodPessoa and A.NrSeqAlunoCursoPG = "
    "APG.NrSeqAlunoCursoPG) "
    " join ADMINI.v_PESSOA v_P on (v_P.CodPessoa = ACPG.CodPessoa) "
    " join CURSOPG CPG on (CPG.CodCurso = ACPG.CodCurso and CPG.CodOrgao = :CodOrgao) "
    " join CURSOQORVA CU on (CU.CodCurso = CPG.CodCurso) "
    " join NIVELCURSOPG NC on (NC.CodNivelCursoPG = CPG.CodNivelCursoPG) "
    " join CURRICULOPG CRPG on (ACPG.CodCurriculoPG = CRPG.CodCurriculoPG and CU.CodCurso = "
    "CRPG.CodCurso) "
    " left join AREACONCENTRACAO CC on (CC.CodPrograma = CRPG.CodPrograma and "
    "CC.CodAreaConcentracao = CRPG.CodAreaConcentracao) "
    " where CRPG.CodCurriculoPG = ACPG.CodCurriculoPG and ACPG.CodCurso = CRPG.CodCurso ");

// The light grey of every other line.
QImage fundoCinza()
{
    QImage fundo(1, 1, QImage::Format_RGB32);
    fundo.fill(QColor(233, 235, 235));
    return fundo;
}

} // namespace

TQRAlunosPorCurriculo::TQRAlunosPorCurriculo(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database)
{
    dataSet = &Query1;
    firstPageHeader = true;
    DefineTituloRelatorio(QStringLiteral("Relatório de Alunos por Orientação Curricular"));
    const double w = printableWidth();
    // The callbacks below copy this small lambda, because they run while the report prints, when
    // the constructor's locals are gone.
    const auto campo = [this](const char* nome) { return Query1.field(QLatin1String(nome)); };

    // Each structure and area starts a page, its heading on top of each.
    auto grupo = report::band(QStringLiteral("GroupCurriculo"), report::BandKind::GroupHeader, 0);
    // The four names are joined with a bar so that different splits stay different: "AB" and "C"
    // give AB|C, while "A" and "BC" give A|BC. The order by starts with the same four columns,
    // which keeps equal values together.
    grupo->breakValue = [campo] {
        return QVariant(campo("NomeCurso").asString() + QLatin1Char('|') +
                        campo("NomeNivelCursoPG").asString() + QLatin1Char('|') +
                        campo("NomeCurriculo").asString() + QLatin1Char('|') +
                        campo("NomeAreaConcentracao").asString());
    };
    grupo->newPage = true;
    groups.push_back(grupo);
    // The name becomes part of the control's key: "Area" creates QRLabelArea, which the callback
    // below looks up. The captions carry accents and so go through fromUtf8, while the names are
    // read as Latin-1 and should stay plain ASCII.
    const auto linha = [](const char* nome, const char* rotulo, double y) {
        return report::label(QStringLiteral("QRLabel") + QLatin1String(nome),
                             QString::fromUtf8(rotulo))
            .at(0, y)
            .bold();
    };
    auto cabecalho = report::band(
        QStringLiteral("ChildCabecalho"), report::BandKind::Child, 31,
        {linha("Programa", "Programa:", 1),
         report::label(QStringLiteral("LabelOrgao")).at(45, 1, w - 45),
         linha("Curso", "Curso:", 5.5),
         report::dataField(QStringLiteral("QRDBTextNomeCurso"), QStringLiteral("NomeCurso"))
             .at(45, 5.5, w - 45),
         linha("Nivel", "Nível:", 10),
         report::dataField(QStringLiteral("QRDBTextNomeNivel"), QStringLiteral("NomeNivelCursoPG"))
             .at(45, 10, w - 45),
         linha("Curriculo", "Orientação Curricular:", 14.5),
         report::dataField(QStringLiteral("QRDBTextNomeCurriculo"), QStringLiteral("NomeCurriculo"))
             .at(45, 14.5, w - 45),
         linha("Area", "Área de Concentração:", 19),
         report::dataField(QStringLiteral("QRDBTextNomeArea"),
                           QStringLiteral("NomeAreaConcentracao"))
             .at(45, 19, w - 45),
         report::label(QStringLiteral("QRLabelTitCartao"), QStringLiteral("Cartão"))
             .at(0, 25)
             .bold(),
         report::label(QStringLiteral("QRLabelTitAluno"), QStringLiteral("Aluno"))
             .at(22, 25)
             .bold(),
         report::label(QStringLiteral("QRLabelTitIngresso"), QStringLiteral("Ingresso"))
             .at(w - 50, 25)
             .bold(),
         report::label(QStringLiteral("QRLabelTitSaida"), QStringLiteral("Saída"))
             .at(w - 25, 25)
             .bold(),
         report::line(QStringLiteral("QRShapeCabecalho"), 0, 30, w)});
    // The area comes from a left join and may be missing, so its caption and value are hidden
    // together. The title of the leaving date goes away in the list of active students, where that
    // column would be empty on every line.
    cabecalho->beforePrint = [this, campo](report::Band& b, bool&) {
        const bool area = !campo("NomeAreaConcentracao").asString().trimmed().isEmpty();
        b.control(QStringLiteral("QRLabelArea"))->visible = area;
        b.control(QStringLiteral("QRDBTextNomeArea"))->visible = area;
        b.control(QStringLiteral("QRLabelTitSaida"))->visible = !m_ativos;
    };
    // Puts the heading in front of any child band the page header already had. The old child has
    // to be taken over first; in the other order cabecalho would become its own child and the
    // chain would never end.
    cabecalho->child = pageHeader->child;
    pageHeader->child = cabecalho;

    detail = report::band(
        QStringLiteral("DetailAluno"), report::BandKind::Detail, 4.5,
        {report::picture(QStringLiteral("QRShapeFundo"), fundoCinza()).at(0, 0, w, 4.5),
         report::dataField(QStringLiteral("QRDBTextCodPessoa"), QStringLiteral("CodPessoa"))
             .at(0, 0.5, 20),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(22, 0.5, w - 75),
         report::dataField(QStringLiteral("QRDBTextDataIngresso"), QStringLiteral("DataIngresso"))
             .at(w - 50, 0.5, 24)
             .format(QStringLiteral("dd/MM/yyyy")),
         report::dataField(QStringLiteral("QRDBTextDataSaida"), QStringLiteral("DataSaida"))
             .at(w - 25, 0.5, 25)
             .format(QStringLiteral("dd/MM/yyyy"))});
    // White first, then grey.
    detail->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRShapeFundo"))->visible = m_linha % 2 == 1;
        b.control(QStringLiteral("QRDBTextDataSaida"))->visible = !m_ativos;
        ++m_linha;
    };
    // The count is reset only here, not at a new group, so a page can open with a grey line when
    // the one before it ended in white.
    beforeRun = [this] { m_linha = 0; };
}

void TQRAlunosPorCurriculo::InicializaRelatorio(const OpcoesCurriculo& o)
{
    control(QStringLiteral("LabelOrgao"))->text = o.programa;
    m_ativos = o.situacao == OpcoesCurriculo::Situacao::Ativos;
    // kSql already ends in a where clause, which is why each condition added below can start with
    // "and".
    QString sql = kSql;
    db::Params p{{QStringLiteral("CodOrgao"), o.orgao}};
    // Each entry ties a code to its condition and to the placeholder's name, which has to match
    // the text after the colon. Choosing an area also drops structures without one, since a null
    // CC.CodAreaConcentracao never equals :Area. A period keeps the assignments that cover it: one
    // running from 10 to 14 is listed for 12 but not for 15, and one without an end stays valid.
    const struct
    {
        qlonglong codigo;
        const char* linha;
        const char* nome;
    } escolhas[] = {{o.curso, " and CPG.CodCurso = :CodCurso ", "CodCurso"},
                    {o.area, " and CC.CodAreaConcentracao = :Area ", "Area"},
                    {o.curriculo, " and ACPG.CodCurriculoPG = :Curriculo ", "Curriculo"},
                    {o.periodo,
                     " and ACPG.PeriodoLetivoInicio <= :Periodo and (ACPG.PeriodoLetivoFim >= "
                     ":Periodo or ACPG.PeriodoLetivoFim is null) ",
                     "Periodo"}};
    for (const auto& e : escolhas)
        if (e.codigo != 0) {
            sql += QLatin1String(e.linha);
            p.insert(QLatin1String(e.nome), e.codigo);
        }
    if (o.situacao == OpcoesCurriculo::Situacao::Ativos)
        sql += QStringLiteral(" and A.DataSaida is null ");
    else if (o.situacao == OpcoesCurriculo::Situacao::Inativos)
        sql += QStringLiteral(" and A.DataSaida is not null ");
    // The person's code comes last so that students of the same name have a fixed order. With
    // distinct, every key here must also be in the select list.
    sql += QStringLiteral(" order by CU.NomeCurso, NC.NomeNivelCursoPG, CRPG.NomeCurriculo, "
                          "CC.NomeAreaConcentracao, v_P.NomePessoa, v_P.CodPessoa");
    AbreConsulta(Query1, sql, p);
}

} // namespace relalunos
