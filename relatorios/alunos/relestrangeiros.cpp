/*
 * Turns one options record into both the statement and the layout of a printed list of foreign
 * students. The constructor copies the options, notes today's date and builds header and detail;
 * AbreQuery must follow before printing, as it opens Query. Sql joins the pieces of colunas,
 * juncoes and criterios, while Parametros walks the same options to supply the markers' values, so
 * a condition changed in one has to change in the other. The columns chosen must also cover the
 * fields the bands name. m_impressos counts the printed blocks for the header.
 */
#include "relatorios/alunos/relestrangeiros.h"

#include "frame/clausuladireitos.h"
#include "platform/db/clock.h"
#include "platform/report/builders.h"

#include <vector>

namespace relalunos {

// Each entry has three parts split by semicolons: a caption led by a digit, the column with its
// table alias, and the column's name in the result. The aliases P, PA, CU and NCPG are those given
// in juncoes.
const QStringList kClassificacaoEstrangeiros = {
    QStringLiteral("0Nome da Pessoa;P.NomePessoa;NomePessoa"),
    QStringLiteral("0País;PA.NomePais;NomePais"),
    QStringLiteral("0Curso;CU.NomeCurso;NomeCurso"),
    QStringLiteral("0Nível do Curso;NCPG.NomeNivelCursoPG;NomeNivelCursoPG"),
};

namespace {

using Ambito = OpcoesEstrangeiros::Ambito;
using EscopoEstrangeiros = OpcoesEstrangeiros::Escopo;

const QString kPessoaVisto =
    QStringLiteral("P.NomePessoa, P.DataNascimento, P.Sexo, P.NomePai, P.NomeMae, PA.NomePais, "
                   "P.NrVistoPermanencia, P.ProtocoloEstrangeiro, TVE.DenominacaoTipoVisto, "
                   "P.DataValidadeVistoEstrangeiro, P.DataEntradaEstrangeiro, P.IncisoVisto, "
                   "P.DataProrrogVistoEstrangeiro");

// Whatever the branch, the list holds NomePessoa, NomeCurso, NomeOrgao, NomeNivelCursoPG and
// DataIngresso, which header and detail print in every form; each lato-sensu list adds AnoInicio.
// The visa columns of kPessoaVisto need the TVE table, joined only when completo is set.
QString colunas(const OpcoesEstrangeiros& o)
{
    // Opens with a comma because it is appended to a list. TRA is joined only for students who
    // left, so no statement of active ones may include it.
    const QString saida = QStringLiteral(", A.DataSaida, TRA.NomeRegistroAluno");
    if (o.ambito == Ambito::StrictoSensu) {
        const QString curso = QStringLiteral(
            ", CU.NomeCurso, O.NomeOrgao as NomePrograma, OREF.NomeOrgao, NCPG.NomeNivelCursoPG, "
            "A.DataIngresso");
        if (o.completo)
            return o.ativos ? kPessoaVisto + curso
                            : QStringLiteral("distinct ") + kPessoaVisto + curso + saida;
        const QString curta = QStringLiteral("P.NomePessoa, PA.NomePais") + curso;
        return (o.imprime ? QStringLiteral("distinct ") : QString()) + curta +
               (o.ativos ? QString() : saida);
    }
    if (o.completo)
        return o.ativos ? QStringLiteral("distinct CPE.EdicaoCurso, ") + kPessoaVisto +
                              QStringLiteral(", CU.NomeCurso, O.NomeOrgao, NCPG.NomeNivelCursoPG, "
                                             "A.DataIngresso, CPE.AnoInicio")
                        : kPessoaVisto +
                              QStringLiteral(", CPE.AnoInicio, CU.NomeCurso, OREF.NomeOrgao, "
                                             "NCPG.NomeNivelCursoPG, A.DataIngresso") +
                              saida + QStringLiteral(", CPE.EdicaoCurso");
    return o.ativos ? QStringLiteral("P.NomePessoa, PA.NomePais, CU.NomeCurso, CPE.EdicaoCurso, "
                                     "CPE.AnoInicio, OREF.NomeOrgao, NCPG.NomeNivelCursoPG, "
                                     "A.DataIngresso")
                    : QStringLiteral("P.NomePessoa, PA.NomePais, CU.NomeCurso, OREF.NomeOrgao, "
                                     "NCPG.NomeNivelCursoPG, A.DataIngresso") +
                          saida + QStringLiteral(", CPE.EdicaoCurso, CPE.AnoInicio");
}

// Each table joined before a condition names it. The registrations are
// those of the link itself: no window writes their course and ingress.
QString juncoes(const OpcoesEstrangeiros& o)
{
    QString s = QStringLiteral(" from ADMINI.v_PESSOA P");
    // The two branches split on today: a leaving date of today counts as left, tomorrow's or none
    // as active. The second branch yields a row for each matching registration, so one student can
    // take more than one block.
    if (o.ativos)
        s += QStringLiteral(" join ALUNOPG A on (A.DataSaida is null or A.DataSaida > :Hoje) and "
                            "A.CodPessoa = P.CodPessoa");
    else
        s += QStringLiteral(
            " join ALUNOPG A on A.CodPessoa = P.CodPessoa and A.DataSaida is not null and "
            "A.DataSaida <= :Hoje"
            " join REGISTROALUNOPG RA on RA.CodPessoa = A.CodPessoa and RA.NrSeqAlunoCursoPG = "
            "A.NrSeqAlunoCursoPG"
            " join TIPOREGISTROALUNO TRA on RA.CodRegistroAluno = TRA.CodRegistroAluno and "
            "(TRA.SitAluDecorrenteRegistro = 'AFASTADO' or TRA.SitAluDecorrenteRegistro = "
            "'DESLIGADO')");
    s += QStringLiteral(" left join ADMINI.PAIS PA on P.CodPaisOrigem = PA.CodPais");
    if (o.completo)
        s += QStringLiteral(
            " left join ADMINI.TIPOVISTOESTRANGEIRO TVE on P.CodTipoVisto = TVE.CodTipoVisto");
    s += QStringLiteral(" join CURSOPG C on A.CodCurso = C.CodCurso"
                        " join CURSOQORVA CU on CU.CodCurso = C.CodCurso");
    // PPG is joined in this branch alone, which ties the rights condition on PPG.CodOrgao to the
    // stricto sensu. O is the program's unit and OREF the one above it; the left join keeps
    // programs whose unit has none above, with an empty NomeOrgao.
    if (o.ambito == Ambito::StrictoSensu)
        return s + QStringLiteral(" join NIVELCURSOPG NCPG on NCPG.AmbitoNivelCursoPG = 'S' and "
                                  "NCPG.CodNivelCursoPG = C.CodNivelCursoPG"
                                  " join PROGRAMAPG PPG on C.CodPrograma = PPG.CodPrograma"
                                  " join ADMINI.ORGAO O on PPG.CodOrgao = O.CodOrgao"
                                  " left join ADMINI.ORGAO OREF on OREF.CodOrgao = "
                                  "O.CodOrgaoHierarquicamSuperior");
    // The link's own edition, for both buttons.
    return s + QStringLiteral(" join NIVELCURSOPG NCPG on NCPG.AmbitoNivelCursoPG = 'L' and "
                              "NCPG.CodNivelCursoPG = C.CodNivelCursoPG"
                              " join ALUNOCURSOPG ACPG on ACPG.CodPessoa = A.CodPessoa and "
                              "ACPG.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG"
                              " join CURSOPGEDICAO CPE on ACPG.EdicaoCurso = CPE.EdicaoCurso and "
                              "ACPG.CodCurso = CPE.CodCurso"
                              " join ADMINI.ORGAO O on C.CodOrgao = O.CodOrgao"
                              " left join ADMINI.ORGAO OREF on OREF.CodOrgao = "
                              "O.CodOrgaoHierarquicamSuperior");
}

// Each piece opens with " and" because Sql has already written the WHERE with the nationality
// test. A marker named here needs its value in Parametros under the same condition.
QString criterios(const OpcoesEstrangeiros& o)
{
    QString s;
    switch (o.escopo) {
    case EscopoEstrangeiros::Todos:
        break;
    // Despite its name, :CodPrograma is compared with a unit code, and Parametros fills it from
    // orgao. O is the program's unit in the stricto sensu and the course's in the lato sensu.
    case EscopoEstrangeiros::Programa:
        s += QStringLiteral(" and O.CodOrgao = :CodPrograma");
        break;
    case EscopoEstrangeiros::Curso:
        s += QStringLiteral(" and A.CodCurso = :CodCurso");
        break;
    // CPE is joined for the lato sensu alone, so this scope fits only that ambito.
    case EscopoEstrangeiros::Edicao:
        s += QStringLiteral(" and A.CodCurso = :CodCurso and CPE.AnoInicio = :AnoInicio and "
                            "CPE.EdicaoCurso = :EdicaoCurso");
        break;
    case EscopoEstrangeiros::Aluno:
        s += QStringLiteral(" and A.CodPessoa = :CodPessoa and A.CodCurso = :CodCurso");
        break;
    }
    if (o.ambito == Ambito::StrictoSensu && !o.escopoTotal)
        s += QStringLiteral(" and ") + frame::existeDireitoNoOrgao(QStringLiteral("PPG.CodOrgao"),
                                                                   QStringLiteral(":Aplicacao"));
    if (o.pais > 0)
        s += QStringLiteral(" and P.CodPaisOrigem = :CodPais");
    // One marker per type: two types give "in (:Tipo0, :Tipo1)", and Parametros numbers its values
    // the same way. An empty list is skipped, since "in ()" is not standard SQL.
    if (!o.ativos && !o.tiposAfastamento.isEmpty()) {
        QStringList marcas;
        for (int i = 0; i < o.tiposAfastamento.size(); ++i)
            marcas << QStringLiteral(":Tipo%1").arg(i);
        s += QStringLiteral(" and TRA.CodRegistroAluno in (%1)")
                 .arg(marcas.join(QStringLiteral(", ")));
    }
    // BETWEEN includes both ends. The start date switches the filter on; an end date without a
    // start is ignored.
    if (o.ingressoDe)
        s += QStringLiteral(" and A.DataIngresso between :Dt1 and :Dt2");
    if (!o.ativos && o.saidaDe)
        s += QStringLiteral(" and A.DataSaida between :DtA1 and :DtA2");
    return s;
}

// One caption and its value on the detail band. x and y place the caption, xCampo the value on the
// same line, and largura is the value's greatest width, before a neighbouring caption shortens it.
struct RotuloEstrangeiros
{
    // Ending of both control names: "Sexo" gives QRLabelSexo and QRDBTextSexo.
    const char* nome;
    const char* texto;
    const char* campo; // null: an expression of the report
    double x, y, xCampo, largura;
};

} // namespace

// The layout is settled here, so another form needs a new report. m_hoje is read once, so the
// split by leaving date and the open date ranges use the same day even past midnight. The title
// must be set before montaCabecalho, which copies it into a caption.
TRelEstrangeiros::TRelEstrangeiros(QSqlDatabase database, const OpcoesEstrangeiros& opcoes,
                                   QObject* parent)
    : TRelatorioPadrao(parent), Query(database), m_opcoes(opcoes),
      m_hoje(db::Clock::instance().today())
{
    firstPageHeader = true;
    title = m_opcoes.ambito == Ambito::StrictoSensu
                ? QStringLiteral("Alunos do Stricto Sensu Estrangeiros")
                : QStringLiteral("Alunos do Lato Sensu Estrangeiros");
    dataSet = &Query;
    montaCabecalho();
    montaDetalhe();
    // Without this reset a second run of the same report would go on counting from the first.
    beforeRun = [this] { m_impressos = 0; };
}

// Only the capitals "F" and "M" are translated; other input, "f" or an empty value included, gives
// an empty string, on which montaDetalhe hides the caption.
QString TRelEstrangeiros::SexoExt(const QString& sexo)
{
    if (sexo == QLatin1String("F"))
        return QStringLiteral("Feminino");
    if (sexo == QLatin1String("M"))
        return QStringLiteral("Masculino");
    return {};
}

void TRelEstrangeiros::montaCabecalho()
{
    const double w = printableWidth();
    const bool ss = m_opcoes.ambito == Ambito::StrictoSensu;
    std::vector<report::Control> c = {
        report::label(QStringLiteral("QRLabelUniversidade"), QStringLiteral("UNIVERSIDADE QORVA"))
            .at(0, 1)
            .points(12)
            .bold(),
        report::label(QStringLiteral("QRLabelPagina"), QStringLiteral("Página:")).at(w - 40, 1),
        report::systemData(QStringLiteral("QRSysDataPagina"), report::SystemDataKind::PageNumber)
            .at(w - 25, 1, 25),
        report::label(QStringLiteral("QRLabelData"), QStringLiteral("Data:")).at(w - 40, 5),
        report::systemData(QStringLiteral("QRSysDataData"), report::SystemDataKind::Date)
            .format(QStringLiteral("dd/MM/yyyy"))
            .at(w - 25, 5, 25),
        report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
            .at(0, 7, w - 45)
            .bold(),
        // The page count of the base, never shown here.
        report::label(QStringLiteral("LTotPaginas"), QStringLiteral(" "))
            .at(w - 25, 1)
            .visible(false)};
    // Only the stricto-sensu statements select NomePrograma. Its line at 11 is why the band is 16
    // high there and 12 otherwise.
    if (ss)
        c.push_back(report::dataField(QStringLiteral("QRDBTextNomePrograma"),
                                      QStringLiteral("NomePrograma"))
                        .at(0, 11, w - 45)
                        .bold());
    pageHeader = report::band(QStringLiteral("PageHeaderBand1"), report::BandKind::PageHeader,
                              ss ? 16 : 12, {});
    pageHeader->controls = std::move(c);
    pageHeader->child = report::band(
        QStringLiteral("ChildBand1"), report::BandKind::Child, 8,
        {report::label(QStringLiteral("QRLabelNomeRel"), title).at(0, 1).points(11).bold(),
         report::label(QStringLiteral("QRLabelNumero"), QStringLiteral("Número de Alunos:"))
             .at(w - 60, 1),
         report::expression(QStringLiteral("QRExprNumero"),
                            [this] { return QString::number(m_impressos); })
             .at(w - 25, 1, 25),
         report::line(QStringLiteral("QRShapeCabecalho"), 0, 7, w)});
}

// The rows are gathered in r first and turned into controls afterwards, because a value's width
// depends on the captions beside it. A row may enter only if colunas selects its field: AnoInicio
// for the lato sensu, DataSaida for students who left.
void TRelEstrangeiros::montaDetalhe()
{
    const OpcoesEstrangeiros& o = m_opcoes;
    const bool lato = o.ambito == Ambito::LatoSensu;
    std::vector<RotuloEstrangeiros> r;
    double y = 1;
    if (o.completo) {
        r = {{"Nome", "Nome:", "NomePessoa", 0, 1, 22, 160},
             {"Nascimento", "Data de Nascimento:", "DataNascimento", 0, 5, 36, 25},
             {"Sexo", "Sexo:", nullptr, 100, 5, 112, 30},
             {"Pai", "Pai:", "NomePai", 0, 9, 22, 160},
             {"Mae", "Mãe:", "NomeMae", 0, 13, 22, 160},
             {"Pais", "País:", "NomePais", 0, 17, 22, 70},
             {"Protocolo", "Protocolo:", "ProtocoloEstrangeiro", 100, 17, 120, 40},
             {"Documento", "Documento:", "NrVistoPermanencia", 0, 21, 22, 70},
             {"Entrada", "Data de Entrada:", "DataEntradaEstrangeiro", 100, 21, 136, 25},
             {"Validade", "Data de Validade:", "DataValidadeVistoEstrangeiro", 0, 25, 36, 25},
             {"Prorrogacao", "Data de Prorrogação:", "DataProrrogVistoEstrangeiro", 100, 25, 136,
              25},
             {"Visto", "Visto:", "DenominacaoTipoVisto", 0, 29, 22, 70},
             {"Inciso", "Inciso:", "IncisoVisto", 100, 29, 136, 20},
             {"Curso", "Curso:", "NomeCurso", 0, 33, 22, 160},
             {"Nivel", "Nível:", "NomeNivelCursoPG", 0, 37, 22, 70},
             {"Ingresso", "Data de Ingresso:", "DataIngresso", 0, 41, 36, 25}};
        if (lato)
            r.push_back({"Edicao", "Ano de Edição:", "AnoInicio", 100, 37, 136, 20});
        if (!o.ativos)
            r.push_back({"Saida", "Data de Saída:", "DataSaida", 100, 41, 136, 25});
        // The last row stands at 41 and rows are 4 apart, so the separator goes to 45 and the band
        // is 46 high.
        y = 45;
    } else {
        const bool pais = o.ativos || lato;
        r = {{"Nome", "Nome:", "NomePessoa", 0, 1, 30, 150},
             {"Curso", "Curso:", "NomeCurso", 0, 5, 30, 100},
             {"Nivel", "Nível:", "NomeNivelCursoPG", 135, 5, 147, 45}};
        if (pais)
            r.push_back({"Pais", "País:", "NomePais", 135, 1, 147, 45});
        if (lato)
            r.push_back({"Edicao", "Ano de Edição:", "AnoInicio", 135, 9, 160, 20});
        r.push_back({"Ingresso", lato && o.ativos ? "Ingresso:" : "Data de Ingresso:",
                     "DataIngresso", 0, 9, 30, 25});
        if (!o.ativos)
            r.push_back({"Saida", "Data de Saída:", "DataSaida", 60, 9, 84, 25});
        y = 13;
    }
    // A value's box ends before the next caption of its line.
    const auto largura = [&r](double xValor, double linha, double ate) {
        // In the short form the name's value starts at 30 with a width of 150. A country caption
        // at 135 on that line cuts it to 135 - 30 - 1 = 104; without one it keeps 150. Lines are
        // compared exactly, so captions of one line must share the same y.
        for (const RotuloEstrangeiros& outro : r)
            if (outro.y == linha && outro.x > xValor)
                ate = std::min(ate, outro.x - xValor - 1);
        return ate;
    };
    std::vector<report::Control> c;
    for (const RotuloEstrangeiros& l : r) {
        c.push_back(report::label(QStringLiteral("QRLabel") + QLatin1String(l.nome),
                                  QString::fromUtf8(l.texto))
                        .at(l.x, l.y)
                        .bold());
        const QString nome = QStringLiteral("QRDBText") + QLatin1String(l.nome);
        // Fields whose name begins with "Data" print as dates and the others get no format, so a
        // new date column needs that prefix.
        if (l.campo)
            c.push_back(report::dataField(nome, QLatin1String(l.campo))
                            .at(l.xCampo, l.y, largura(l.xCampo, l.y, l.largura))
                            .format(QString::fromLatin1(l.campo).startsWith(QLatin1String("Data"))
                                        ? QStringLiteral("dd/MM/yyyy")
                                        : QString()));
        else
            c.push_back(report::expression(nome, [this] {
                            return SexoExt(Query.field(QStringLiteral("Sexo")).asString());
                        }).at(l.xCampo, l.y, largura(l.xCampo, l.y, l.largura)));
    }
    if (!o.ativos) {
        // The registration's name follows the leaving date: in the full form that box runs from
        // 136 to 161, hence 162, in the short one from 84 to 109, hence 110. In short lato-sensu
        // blocks the edition caption at 135 narrows the box to 24.
        const double x = o.completo ? 162 : 110;
        const double linha = o.completo ? 41 : 9;
        c.push_back(report::dataField(QStringLiteral("QRDBTextNomeRegistroAluno"),
                                      QStringLiteral("NomeRegistroAluno"))
                        .at(x, linha, largura(x, linha, printableWidth() - x)));
    }
    c.push_back(report::line(QStringLiteral("QRShapeSeparador"), 0, y, printableWidth()));
    detail = report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, y + 1, {});
    detail->controls = std::move(c);
    // A caption without its value is left out, row by row.
    if (o.completo)
        detail->beforePrint = [this](report::Band& b, bool&) {
            // These captions exist only in the full form, which is why the hook is set there
            // alone. A row renamed in r has to be renamed here too.
            const std::pair<const char*, const char*> opcionais[] = {
                {"QRLabelSexo", "Sexo"},
                {"QRLabelProrrogacao", "DataProrrogVistoEstrangeiro"},
                {"QRLabelInciso", "IncisoVisto"}};
            for (const auto& [rotulo, campo] : opcionais) {
                const db::Field f = Query.field(QLatin1String(campo));
                // A code that SexoExt does not translate counts as empty too, because its value
                // prints as nothing.
                const bool vazio = f.isNull() || f.asString().trimmed().isEmpty() ||
                                   (QLatin1String(campo) == QLatin1String("Sexo") &&
                                    SexoExt(f.asString()).isEmpty());
                // Set both ways on each row: a caption hidden for one student would otherwise stay
                // hidden for the next.
                b.control(QLatin1String(rotulo))->visible = !vazio;
            }
        };
    detail->afterPrint = [this](report::Band&) { ++m_impressos; };
}

// The extra sort key can begin with a comma because ordem is a whole ORDER BY clause. With an
// empty ordem it is left out, as the comma would then follow the conditions and break the
// statement; for active students TRA is not joined at all.
QString TRelEstrangeiros::Sql() const
{
    return QStringLiteral("select ") + colunas(m_opcoes) + juncoes(m_opcoes) +
           QStringLiteral(" where P.Nacionalidade = 'E'") + criterios(m_opcoes) + m_opcoes.ordem +
           // The registrations of one student in a steady order.
           (m_opcoes.ativos || m_opcoes.ordem.isEmpty()
                ? QString()
                : QStringLiteral(", TRA.NomeRegistroAluno"));
}

// Repeats the tests of criterios so that values and markers match. Hoje goes in without a test, as
// both branches of juncoes name it.
db::Params TRelEstrangeiros::Parametros() const
{
    const OpcoesEstrangeiros& o = m_opcoes;
    db::Params p{{QStringLiteral("Hoje"), m_hoje}};
    switch (o.escopo) {
    case EscopoEstrangeiros::Todos:
        break;
    case EscopoEstrangeiros::Programa:
        p.insert(QStringLiteral("CodPrograma"), o.orgao);
        break;
    // The edition condition also names :CodCurso, so this case falls into the next one, which adds
    // it.
    case EscopoEstrangeiros::Edicao:
        p.insert(QStringLiteral("AnoInicio"), o.anoInicio);
        p.insert(QStringLiteral("EdicaoCurso"), o.edicao);
        [[fallthrough]];
    case EscopoEstrangeiros::Curso:
        p.insert(QStringLiteral("CodCurso"), o.curso);
        break;
    case EscopoEstrangeiros::Aluno:
        p.insert(QStringLiteral("CodPessoa"), o.pessoa);
        p.insert(QStringLiteral("CodCurso"), o.curso);
        break;
    }
    if (o.ambito == Ambito::StrictoSensu && !o.escopoTotal)
        p.insert(QStringLiteral("Aplicacao"), o.aplicacao);
    if (o.pais > 0)
        p.insert(QStringLiteral("CodPais"), o.pais);
    if (!o.ativos)
        for (int i = 0; i < o.tiposAfastamento.size(); ++i)
            p.insert(QStringLiteral("Tipo%1").arg(i), o.tiposAfastamento[i]);
    // An open end is today.
    if (o.ingressoDe) {
        p.insert(QStringLiteral("Dt1"), *o.ingressoDe);
        p.insert(QStringLiteral("Dt2"), o.ingressoAte.value_or(m_hoje));
    }
    if (!o.ativos && o.saidaDe) {
        p.insert(QStringLiteral("DtA1"), *o.saidaDe);
        p.insert(QStringLiteral("DtA2"), o.saidaAte.value_or(m_hoje));
    }
    return p;
}

// The values are set after the text whose markers they fill and before open, which needs them.
// Parametros follows the conditions of the text, so its entries are all set as they come.
void TRelEstrangeiros::AbreQuery()
{
    Query.close();
    Query.setSql(Sql());
    const db::Params p = Parametros();
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        Query.setParam(it.key(), it.value());
    Query.open();
}

} // namespace relalunos
