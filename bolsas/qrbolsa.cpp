/*
 * Prints scholarship places, offered against occupied, as a tree of agency, funding program,
 * scholarship program and responsible unit. InicializaRelatorio stores the options and the current
 * time, reads the tree, the units and two tables of counts, then walks the tree once and writes
 * one record of Linhas per printed line, totals included. The constructor lays out the bands over
 * Linhas, and the detail band's beforePrint styles a line by its Tipo field. Options and time must
 * be stored before the criteria and parameters are built, since those methods read them from
 * members.
 */
#include "bolsas/qrbolsa.h"

#include "bolsas/conversoes.h"
#include "platform/db/clock.h"
#include "platform/report/builders.h"
#include "platform/util/product.h"

#include <QHash>
#include <QTime>
#include <map>

namespace bolsas {

namespace {

// Kinds of printed line, stored in the Tipo field of Linhas. acrescenta picks the caption by kind,
// and the detail band the weight, indent and height. Titulos is the row of column headings under
// each funding program.
enum Tipo {
    Agencia = 1,
    Fomento,
    Titulos,
    Programa,
    Responsavel,
    TotalFomento,
    TotalAgencia,
    TotalGeral
};

constexpr double kNumeros = 110;
constexpr double kLarguraNumero = 30;

// Counts by scholarship program and responsible unit (null: a person).
using Contagem = QHash<QPair<qlonglong, qlonglong>, qlonglong>;

// The query must group by both codes, because insert replaces the value of a key already held and
// a repeated pair would keep only its last count. A null unit is stored under -1 so that its
// scholarships still reach the program's sum.
Contagem conta(const QSqlDatabase& db, const QString& sql, const db::Params& p)
{
    Contagem c;
    const db::RowSet rs = db::select(db, sql, p);
    for (int r = 0; r < rs.size(); ++r) {
        const QVariant orgao = rs.value(r, QStringLiteral("CodOrgaoResponsavel"));
        c.insert({rs.integer(r, QStringLiteral("CodProgramaBolsa")),
                  orgao.isNull() ? -1 : orgao.toLongLong()},
                 rs.integer(r, QStringLiteral("N")));
    }
    return c;
}

// Sums a program's counts over its units, the -1 entry included. With {7, 3} = 2, {7, -1} = 1 and
// {8, 3} = 5, program 7 gives 3; a program without counts gives 0.
qlonglong doPrograma(const Contagem& c, qlonglong programa)
{
    qlonglong n = 0;
    for (auto it = c.cbegin(); it != c.cend(); ++it)
        if (it.key().first == programa)
            n += it.value();
    return n;
}

} // namespace

TQRBolsa::TQRBolsa(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), m_db(database)
{
    DefineTituloRelatorio(QStringLiteral("Bolsas"));
    firstPageHeader = true;
    // The fields follow the order of the values in acrescenta. The two number columns are strings
    // because the Titulos rows put headings in them.
    for (const auto& [nome, tipo] :
         {std::pair{"Tipo", db::FieldType::Integer}, std::pair{"Rotulo", db::FieldType::String},
          std::pair{"Nome", db::FieldType::String}, std::pair{"Oferecidas", db::FieldType::String},
          std::pair{"Ocupadas", db::FieldType::String}}) {
        db::FieldDef f;
        f.name = QLatin1String(nome);
        f.type = tipo;
        Linhas.addField(f);
    }
    dataSet = &Linhas;
    const double w = printableWidth();
    titleBand = report::band(QStringLiteral("TitleBandSolicitacao"), report::BandKind::Title, 7,
                             {report::label(QStringLiteral("QRLabelSolicitacao")).at(0, 1, w)});
    detail = report::band(
        QStringLiteral("DetailBandLinha"), report::BandKind::Detail, 5,
        {report::dataField(QStringLiteral("QRDBTextRotulo"), QStringLiteral("Rotulo")).at(0, 1),
         report::dataField(QStringLiteral("QRDBTextNome"), QStringLiteral("Nome"))
             .at(0, 1, kNumeros - 4),
         report::dataField(QStringLiteral("QRDBTextOferecidas"), QStringLiteral("Oferecidas"))
             .at(kNumeros, 1, kLarguraNumero)
             .align(Qt::AlignRight | Qt::AlignTop),
         report::dataField(QStringLiteral("QRDBTextOcupadas"), QStringLiteral("Ocupadas"))
             .at(kNumeros + kLarguraNumero + 4, 1, kLarguraNumero)
             .align(Qt::AlignRight | Qt::AlignTop)});
    // The same controls serve line after line, so whatever depends on the kind is set on each
    // call; otherwise a line would keep the look of the one before. The weight comes before the
    // caption is measured, as it changes the text's width.
    detail->beforePrint = [this](report::Band& b, bool&) {
        const int tipo = int(Linhas.field(QStringLiteral("Tipo")).asInteger());
        const bool destaque = tipo != Programa && tipo != Responsavel;
        report::Control& rotulo = *b.control(QStringLiteral("QRDBTextRotulo"));
        report::Control& nome = *b.control(QStringLiteral("QRDBTextNome"));
        for (const char* n :
             {"QRDBTextRotulo", "QRDBTextNome", "QRDBTextOferecidas", "QRDBTextOcupadas"})
            b.control(QLatin1String(n))->font.bold = destaque;
        const QString texto = Linhas.field(QStringLiteral("Rotulo")).asString();
        // A unit is indented by 8, and a captioned line starts its name 2 after the caption. The
        // width shrinks by the same x, so the name's right edge stays at 106: a unit's name gets
        // 98.
        double x = tipo == Responsavel ? 8 : 0;
        if (!texto.isEmpty())
            x = report::textWidth(rotulo.font, texto) + 2;
        nome.rect.moveLeft(x);
        nome.rect.setWidth(kNumeros - 4 - x);
        // Space before each agency and funding program.
        b.height = tipo == Agencia || tipo == Fomento ? 8 : 5;
        // Placing the text 4 above the bottom puts the extra height over it: top 4 in a band of 8,
        // top 1 in a band of 5.
        for (report::Control& c : b.controls)
            c.rect.moveTop(b.height - 4);
    };
}

// The period needs both dates, the same test as in criteriosBolsa, so a lone date is neither named
// nor applied.
QString TQRBolsa::Solicitacao(const OpcoesBolsa& o)
{
    QStringList nomes;
    const std::pair<bool, const char*> criterios[] = {
        {o.orgaoPos > 0, "Programa de Pós"},    {o.financiador > 0, "Órgão Financiador"},
        {o.fomento > 0, "Programa de Fomento"}, {o.programaBolsa > 0, "Programa de Bolsa"},
        {o.inicio && o.fim, "Período"},         {bool(o.vigente), "Vigência na Data"}};
    for (const auto& [escolhido, nome] : criterios)
        if (escolhido)
            nomes << QString::fromUtf8(nome);
    return nomes.isEmpty() ? QString() : QStringLiteral("Solicitação por ") + nomes.join(", ");
}

// Conditions for the tree query, each starting with "and" to follow its "where 1=1". They rely on
// its aliases PF and PB, and a code of 0 adds nothing.
QString TQRBolsa::criteriosPrograma() const
{
    const OpcoesBolsa& o = m_opcoes;
    QString s;
    if (o.orgaoPos > 0)
        s += QStringLiteral(" and ((PF.CodOrgaoGestor = :OrgaoPos) or exists (select 1 from "
                            "BOLSASNOVO.BOLSA BB where BB.CodOrgaoResponsavel = :OrgaoPos and "
                            "BB.CodProgramaBolsa = PB.CodProgramaBolsa))");
    if (o.financiador > 0)
        s += QStringLiteral(" and PF.CodOrgaoFinanciador = :Financiador");
    if (o.fomento > 0)
        s += QStringLiteral(" and PF.CodProgramaFomento = :Fomento");
    if (o.programaBolsa > 0)
        s += QStringLiteral(" and PB.CodProgramaBolsa = :ProgramaBolsa");
    // A scholarship of the program in the period or in force on the date.
    const QString bolsas = criteriosBolsa(QStringLiteral("BB"));
    if (!bolsas.isEmpty())
        s += QStringLiteral(" and exists (select 1 from BOLSASNOVO.BOLSA BB where "
                            "BB.CodProgramaBolsa = PB.CodProgramaBolsa") +
             bolsas + QLatin1Char(')');
    // The rights clause enters the statement as SQL text, so it must be a bare condition without a
    // leading "and".
    if (!o.direitos.isEmpty())
        s += QStringLiteral(" and ") + o.direitos;
    return s;
}

// Date conditions under the alias a: BB inside the exists of criteriosPrograma, B in the two count
// queries. Sharing them keeps the programs listed and the places counted on the same dates.
QString TQRBolsa::criteriosBolsa(const QString& a) const
{
    QString s;
    // It started before the period and had not ended by the period's end.
    if (m_opcoes.inicio && m_opcoes.fim)
        s += QStringLiteral(" and %1.DataInicio < :Inicio and (%1.DataFim is null or "
                            "%1.DataFim > :Fim)")
                 .arg(a);
    if (m_opcoes.vigente)
        s += QStringLiteral(" and %1.DataInicio <= :Vigente and COALESCE(%1.DataFim, :Sempre) >= "
                            ":Vigente")
                 .arg(a);
    return s;
}

db::Params TQRBolsa::parametros() const
{
    const OpcoesBolsa& o = m_opcoes;
    db::Params p{{QStringLiteral("Sistema"), QString::fromLatin1(util::kSystemCode)},
                 {QStringLiteral("OrgaoPos"), o.orgaoPos},
                 {QStringLiteral("Financiador"), o.financiador},
                 {QStringLiteral("Fomento"), o.fomento},
                 {QStringLiteral("ProgramaBolsa"), o.programaBolsa},
                 {QStringLiteral("Sempre"), meiaNoite(QDate(2100, 1, 1))},
                 {QStringLiteral("Agora"), m_agora}};
    // An empty optional must not be dereferenced. criteriosBolsa writes a date's placeholder only
    // when that date is present, so each one used has its value here.
    if (o.inicio)
        p.insert(QStringLiteral("Inicio"), meiaNoite(*o.inicio));
    if (o.fim)
        p.insert(QStringLiteral("Fim"), meiaNoite(*o.fim));
    if (o.vigente)
        p.insert(QStringLiteral("Vigente"), meiaNoite(*o.vigente));
    return p;
}

// Appends one line to Linhas. Counts become text, and omitted ones become empty strings, so agency
// and funding program lines carry no figures.
void TQRBolsa::acrescenta(int tipo, const QString& nome, const QVariant& oferecidas,
                          const QVariant& ocupadas)
{
    static const std::map<int, const char*> rotulos = {
        {Agencia, "Agência:"},
        {Fomento, "Programa de Fomento:"},
        {TotalFomento, "Total do Programa de Fomento"},
        {TotalAgencia, "Total da Agência"},
        {TotalGeral, "Total Geral"}};
    const auto r = rotulos.find(tipo);
    Linhas.appendRecord({tipo, r == rotulos.end() ? QString() : QString::fromUtf8(r->second), nome,
                         oferecidas.toString(), ocupadas.toString()});
}

// Returns false, with Linhas left empty, when no scholarship program matches. It can be called
// again, as the set is emptied on each call.
bool TQRBolsa::InicializaRelatorio(const OpcoesBolsa& opcoes)
{
    m_opcoes = opcoes;
    m_agora = db::Clock::instance().now();
    const QString solicitacao = Solicitacao(opcoes);
    report::Control& s = *control(QStringLiteral("QRLabelSolicitacao"));
    s.text = solicitacao;
    titleBand->visible = !solicitacao.isEmpty();

    const db::Params p = parametros();
    // The loop below finds breaks by comparing neighbouring rows, so it depends on this order.
    // Sorting by code after name keeps apart agencies or programs that share a name.
    const db::RowSet arvore = db::select(
        m_db,
        QStringLiteral("select O.NomeOrgao Agencia, PF.CodOrgaoFinanciador, "
                       "PF.NomeProgramaFomento, PF.CodProgramaFomento, PB.NomeProgramaBolsa, "
                       "PB.CodProgramaBolsa from BOLSASNOVO.PROGRAMAFOMENTO PF "
                       "join BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PFS on (PFS.CodProgramaFomento = "
                       "PF.CodProgramaFomento and PFS.cd_sistema = :Sistema) "
                       "join ADMINI.ORGAO O on (O.CodOrgao = PF.CodOrgaoFinanciador) "
                       "join BOLSASNOVO.PROGRAMABOLSA PB on (PB.CodProgramaFomento = "
                       "PF.CodProgramaFomento) where 1=1") +
            criteriosPrograma() +
            QStringLiteral(" order by O.NomeOrgao, PF.CodOrgaoFinanciador, "
                           "PF.NomeProgramaFomento, PF.CodProgramaFomento, "
                           "PB.NomeProgramaBolsa, PB.CodProgramaBolsa"),
        p);
    // The dates are not applied here, so a unit whose scholarships all fall outside them is still
    // listed, with 0. A chosen unit narrows these rows only; the program's own figures still cover
    // its other units.
    const db::RowSet responsaveis = db::select(
        m_db,
        QStringLiteral("select distinct B.CodProgramaBolsa, O.NomeOrgao, O.CodOrgao from "
                       "BOLSASNOVO.BOLSA B join ADMINI.ORGAO O on (O.CodOrgao = "
                       "B.CodOrgaoResponsavel)") +
            (opcoes.orgaoPos > 0 ? QStringLiteral(" where O.CodOrgao = :OrgaoPos") : QString()) +
            QStringLiteral(" order by O.NomeOrgao, O.CodOrgao"),
        p);
    const QString porBolsa = criteriosBolsa(QStringLiteral("B"));
    const Contagem oferecidas =
        conta(m_db,
              QStringLiteral("select B.CodProgramaBolsa, B.CodOrgaoResponsavel, "
                             "COUNT(B.NrSeqBolsa) N from BOLSASNOVO.BOLSA B where 1=1") +
                  porBolsa + QStringLiteral(" group by B.CodProgramaBolsa, B.CodOrgaoResponsavel"),
              p);
    // One count per running occupation.
    const Contagem ocupadas = conta(
        m_db,
        QStringLiteral("select B.CodProgramaBolsa, B.CodOrgaoResponsavel, COUNT(B.NrSeqBolsa) N "
                       "from BOLSASNOVO.BOLSA B join BOLSASNOVO.OCUPACAOBOLSA OB on "
                       "(OB.NrSeqBolsa = B.NrSeqBolsa and (OB.DataFim >= :Agora or OB.DataFim "
                       "is null)) where 1=1") +
            porBolsa + QStringLiteral(" group by B.CodProgramaBolsa, B.CodOrgaoResponsavel"),
        p);
    // Row numbers of responsaveis by program, in row order, so a program's units stay sorted by
    // name.
    QHash<qlonglong, QList<int>> unidades;
    for (int r = 0; r < responsaveis.size(); ++r)
        unidades[responsaveis.integer(r, QStringLiteral("CodProgramaBolsa"))].append(r);

    if (!Linhas.isActive())
        Linhas.open();
    Linhas.emptyDataSet();
    qlonglong geral[2] = {0, 0}, agencia[2] = {0, 0}, fomento[2] = {0, 0};
    // Prints the funding program's total and passes it up. With programs totalling 8 and 4, the
    // agency goes from 0 to 8 to 12. The sums are cleared where the next group opens, not here.
    auto fechaFomento = [&] {
        acrescenta(TotalFomento, {}, fomento[0], fomento[1]);
        agencia[0] += fomento[0];
        agencia[1] += fomento[1];
    };
    // The open funding program is closed first, because its total is printed above the agency's
    // and is part of it.
    auto fechaAgencia = [&] {
        fechaFomento();
        acrescenta(TotalAgencia, {}, agencia[0], agencia[1]);
        geral[0] += agencia[0];
        geral[1] += agencia[1];
    };
    for (int r = 0; r < arvore.size(); ++r) {
        // The first row counts as a change, which also keeps r - 1 from going below 0.
        const auto muda = [&](const char* coluna) {
            return r == 0 || arvore.value(r, QLatin1String(coluna)) !=
                                 arvore.value(r - 1, QLatin1String(coluna));
        };
        const bool novaAgencia = muda("CodOrgaoFinanciador");
        // Totals of the group that ended must precede the header of the new one. fechaAgencia
        // already closes the funding program, hence the else.
        if (r > 0 && novaAgencia)
            fechaAgencia();
        else if (r > 0 && muda("CodProgramaFomento"))
            fechaFomento();
        if (novaAgencia) {
            acrescenta(Agencia, arvore.text(r, QStringLiteral("Agencia")));
            agencia[0] = agencia[1] = 0;
        }
        if (novaAgencia || muda("CodProgramaFomento")) {
            acrescenta(Fomento, arvore.text(r, QStringLiteral("NomeProgramaFomento")));
            acrescenta(Titulos, QStringLiteral("Bolsas"), QStringLiteral("Vagas Oferecidas"),
                       QStringLiteral("Vagas Ocupadas"));
            fomento[0] = fomento[1] = 0;
        }
        const qlonglong programa = arvore.integer(r, QStringLiteral("CodProgramaBolsa"));
        const qlonglong n[2] = {doPrograma(oferecidas, programa), doPrograma(ocupadas, programa)};
        acrescenta(Programa, arvore.text(r, QStringLiteral("NomeProgramaBolsa")), n[0], n[1]);
        fomento[0] += n[0];
        fomento[1] += n[1];
        // Unit lines break down the program's figures and are not added to the sums, which would
        // count places twice. Scholarships without a unit show in the program line only.
        for (int u : unidades.value(programa)) {
            const QPair<qlonglong, qlonglong> chave{
                programa, responsaveis.integer(u, QStringLiteral("CodOrgao"))};
            acrescenta(Responsavel, responsaveis.text(u, QStringLiteral("NomeOrgao")),
                       oferecidas.value(chave), ocupadas.value(chave));
        }
    }
    if (arvore.isEmpty())
        return false;
    // The loop closes a group only on meeting the next one, so the last agency is still open here.
    fechaAgencia();
    acrescenta(TotalGeral, {}, geral[0], geral[1]);
    Linhas.first();
    return true;
}

} // namespace bolsas
