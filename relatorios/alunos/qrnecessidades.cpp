/*
 * Prints the students with special needs and, under each, the needs, support resources and support
 * recorded for them. The constructor lays out the bands; InicializaRelatorio then builds one FROM
 * and WHERE, opens the main query with it and reuses it to load three hashes keyed by person.
 * While the report prints, abreDoAluno moves the current student's entries from the hashes into
 * the memory datasets behind the sub-detail bands. InicializaRelatorio must therefore run before
 * printing, and again when the options change.
 */
#include "relatorios/alunos/qrnecessidades.h"

#include "platform/db/clock.h"
#include "platform/report/builders.h"
#include "relatorios/alunos/criteriosrelatorio.h"

namespace relalunos {

namespace {

// The inner join on NEP leaves out a student with no need recorded, while the left joins keep
// those without a resource or support. The text ends without a WHERE, because what follows may
// start with another join.
const QString kDe = QStringLiteral(
    " from ADMINI.v_PESSOA v_PA "
    " join ALUNOPG APG on (APG.CodPessoa = v_PA.CodPessoa) "
    " join ADMINI.NECESSIDADEESPECIALPESSOA NEP on (NEP.CodPessoa = v_PA.CodPessoa) "
    " join CURSOPG CPG on (CPG.CodCurso = APG.CodCurso) "
    " join CURSOQORVA CU on (CU.CodCurso = APG.CodCurso) "
    " join NIVELCURSOPG NC on (NC.CodNivelCursoPG = CPG.CodNivelCursoPG) "
    " join ADMINI.ORGAO O on (O.CodOrgao = CPG.CodOrgao) "
    " left join ADMINI.RECURSOAPOIOUTILIZADO RAU on (RAU.CodPessoa = NEP.CodPessoa) "
    " left join ADMINI.APOIOPORTADORNECESSIDADEESP APN on (APN.CodPessoa = NEP.CodPessoa) ");

// One kind's condition: its selected codes, each bound.
QString condicao(const char* coluna, const QList<TipoApoio>& tipos, db::Params* params)
{
    // A kind with nothing selected adds no condition, so it restricts nothing.
    if (tipos.isEmpty())
        return {};
    QStringList nomes;
    for (const TipoApoio& t : tipos) {
        // The number of parameters so far makes the name unique, as each insert raises it. With
        // CodPessoa already in the map the first code becomes p1 and the next p2, giving "in
        // (:p1,:p2)".
        const QString nome = QStringLiteral("p%1").arg(params->size());
        params->insert(nome, t.codigo);
        nomes << QLatin1Char(':') + nome;
    }
    return QStringLiteral(" and %1 in (%2)")
        .arg(QLatin1String(coluna), nomes.join(QLatin1Char(',')));
}

QString nomes(const QList<TipoApoio>& tipos)
{
    if (tipos.isEmpty())
        return QStringLiteral("Nenhuma opção selecionada");
    QStringList n;
    for (const TipoApoio& t : tipos)
        n << t.nome;
    return n.join(QStringLiteral(", "));
}

} // namespace

TQRNecessidadesEspeciais::TQRNecessidadesEspeciais(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), QueryPrincipal(database)
{
    dataSet = &QueryPrincipal;
    firstPageHeader = true;
    DefineTituloRelatorio(QStringLiteral("Alunos com Necessidades Especiais"));
    const double w = printableWidth();
    // Captured by value in the break below, which runs after the constructor has returned and its
    // locals are gone.
    const auto campo = [this](const char* nome) {
        return QueryPrincipal.field(QLatin1String(nome));
    };

    auto curso = report::band(
        QStringLiteral("GroupCurso"), report::BandKind::GroupHeader, 16,
        {report::dataField(QStringLiteral("QRDBTextNomeCurso"), QStringLiteral("NomeCurso"))
             .at(0, 1, w)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextNomeNivel"), QStringLiteral("NomeNivelCursoPG"))
             .at(0, 5.5, w),
         report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
             .at(0, 10, w),
         report::line(QStringLiteral("QRShapeCurso"), 0, 15, w)});
    // The order clause in the options must keep the rows of a course and level together, or their
    // heading and page come back later in the report. The bar keeps the two names apart in the
    // joined value.
    curso->breakValue = [campo] {
        return QVariant(campo("NomeCurso").asString() + QLatin1Char('|') +
                        campo("NomeNivelCursoPG").asString());
    };
    curso->newPage = true;
    groups.push_back(curso);

    detail = report::band(
        QStringLiteral("DetailAluno"), report::BandKind::Detail, 10,
        {report::label(QStringLiteral("QRLabelNome"), QStringLiteral("Nome:")).at(0, 1).bold(),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(20, 1, w - 70),
         report::label(QStringLiteral("QRLabelCartao"), QStringLiteral("Cartão:"))
             .at(w - 45, 1)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextCodPessoa"), QStringLiteral("CodPessoa"))
             .at(w - 30, 1, 30),
         report::label(QStringLiteral("QRLabelIngresso"), QStringLiteral("Ingresso:"))
             .at(0, 5.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextDataIngresso"), QStringLiteral("DataIngresso"))
             .at(20, 5.5, 30)
             .format(QStringLiteral("dd/MM/yyyy")),
         report::label(QStringLiteral("QRLabelAfastamento"), QStringLiteral("Afastamento:"))
             .at(60, 5.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextDataSaida"), QStringLiteral("DataSaida"))
             .at(84, 5.5, 30)
             .format(QStringLiteral("dd/MM/yyyy"))});
    // The query lists active students only with a null DataSaida, so their leave caption and date
    // are hidden. The options are read at print time because they are not set yet when the band is
    // built.
    detail->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRLabelAfastamento"))->visible = !m_opcoes.ativos;
        b.control(QStringLiteral("QRDBTextDataSaida"))->visible = !m_opcoes.ativos;
    };

    // One line per need, resource and support of the student; each list
    // only with rows; then a space.
    const struct
    {
        const char* nome;
        const char* rotulo;
        db::MemoryDataSet* dados;
    } listas[] = {{"Necessidade", "Tipo Necessidade Especial:", &QueryNecessidades},
                  {"Recurso", "Recurso de Apoio Utilizado:", &QueryRecursos},
                  {"Apoio", "Apoio Necessário:", &QueryApoio},
                  {"Espaco", "", &m_espaco}};
    for (const auto& l : listas) {
        l.dados->addField({.name = QStringLiteral("Denominacao"), .type = db::FieldType::String});
        l.dados->open();
        // A caption with no characters marks a band that is pure spacing: 4 high and without
        // controls, against 4.5 with caption and field for a list.
        const bool espaco = !*l.rotulo;
        auto b = report::band(QStringLiteral("SubDetail") + QLatin1String(l.nome),
                              report::BandKind::SubDetail, espaco ? 4 : 4.5);
        if (!espaco) {
            b->add(report::label(QStringLiteral("QRLabel") + QLatin1String(l.nome),
                                 QString::fromUtf8(l.rotulo))
                       .at(4, 0.5)
                       .bold());
            b->add(report::dataField(QStringLiteral("QRDBText") + QLatin1String(l.nome),
                                     QStringLiteral("Denominacao"))
                       .at(54, 0.5, w - 54));
        }
        b->dataSet = l.dados;
        subDetails.push_back(b);
    }
    // One row with a null text, not replaced afterwards, so the spacer has its line even for a
    // student whose three lists are empty.
    m_espaco.setRows({{QString()}});
    // Hung on the first band only, since one call fills all three lists.
    subDetails.front()->masterRow = [this] { abreDoAluno(); };

    // The label and the memos without text here are filled at the end of InicializaRelatorio,
    // which finds them by these names.
    summary = report::band(
        QStringLiteral("SummarySelecao"), report::BandKind::Summary, 30,
        {report::label(QStringLiteral("QRLabelCriterios"), QStringLiteral("Critérios de Seleção"))
             .at(0, 3)
             .points(11)
             .bold(),
         report::label(QStringLiteral("QRLabelRelatorio"), QStringLiteral("Relatório:"))
             .at(0, 9)
             .bold(),
         report::label(QStringLiteral("QRLabelSelRelatorio")).at(54, 9, w - 54),
         report::label(QStringLiteral("QRLabelSelNecessidades"),
                       QStringLiteral("Necessidades Especiais:"))
             .at(0, 14)
             .bold(),
         report::memo(QStringLiteral("QRMemoSelNecessidades")).at(54, 14, w - 54, 4).stretch(),
         report::label(QStringLiteral("QRLabelSelRecursos"),
                       QStringLiteral("Recursos de Apoio Utilizados:"))
             .at(0, 19)
             .bold(),
         report::memo(QStringLiteral("QRMemoSelRecursos")).at(54, 19, w - 54, 4).stretch(),
         report::label(QStringLiteral("QRLabelSelApoio"), QStringLiteral("Apoio Necessário:"))
             .at(0, 24)
             .bold(),
         report::memo(QStringLiteral("QRMemoSelApoio")).at(54, 24, w - 54, 4).stretch()});
    summary->beforePrint = [this](report::Band&, bool& imprime) {
        imprime = m_opcoes.imprimeSelecao;
    };
}

// The columns use the aliases of kDe. A condition on RAU or APN also drops students without such a
// row, as a null matches no IN list. C++ does not fix which call runs first, but each puts its own
// names in both text and map, so the two agree whatever the numbering.
QString TQRNecessidadesEspeciais::CriteriosTipos(const OpcoesNecessidades& o, db::Params* params)
{
    return condicao("NEP.TipoNecessidadeEspecial", o.necessidades, params) +
           condicao("RAU.TipoRecursoApoio", o.recursos, params) +
           condicao("APN.TipoApoioNecessidade", o.apoios, params);
}

void TQRNecessidadesEspeciais::InicializaRelatorio(const OpcoesNecessidades& o)
{
    using Escopo = OpcoesNecessidades::Escopo;
    m_opcoes = o;
    db::Params p;
    QString onde;
    switch (o.escopo) {
    case Escopo::Aluno:
        onde = QStringLiteral(" where v_PA.CodPessoa = :CodPessoa ");
        p.insert(QStringLiteral("CodPessoa"), o.pessoa);
        break;
    case Escopo::Curso:
        onde = QStringLiteral(" where CPG.CodCurso = :CodCurso ");
        p.insert(QStringLiteral("CodCurso"), o.curso);
        break;
    case Escopo::Programa:
        onde = QStringLiteral(" where O.CodOrgao = :CodOrgao ");
        p.insert(QStringLiteral("CodOrgao"), o.orgao);
        break;
    case Escopo::Todos:
        // The limit to the user's units is a join, so it has to come before the WHERE. Repeated
        // scope rows would only repeat a student, which the select distinct removes.
        if (!o.escopoTotal) {
            onde = QStringLiteral(" join ADMINI.escopo_usuario EU on (EU.CodOrgao = O.CodOrgao and "
                                  "EU.CodPessoa = :Usuario and EU.cd_grupo = :Grupo) ");
            p.insert(QStringLiteral("Usuario"), o.usuario);
            p.insert(QStringLiteral("Grupo"), o.grupo);
        }
        onde += QStringLiteral(" where 1=1 ");
        break;
    }
    onde += CriteriosTipos(o, &p);
    onde += o.ativos ? QStringLiteral(" and APG.DataSaida is null ")
                     : QStringLiteral(" and APG.DataSaida is not null ");
    // Active students have no leave date, so a leave range left in the options would empty the
    // list; it is dropped here for both the text and the bound values.
    const QDate saidaDe = o.ativos ? QDate() : o.saidaDe;
    const QDate saidaAte = o.ativos ? QDate() : o.saidaAte;
    onde += FaixaDatas(QStringLiteral("APG.DataIngresso"),
                       QStringLiteral("select min(A.DataIngresso) from ALUNOPG A"), o.ingressoDe,
                       o.ingressoAte, QStringLiteral("data1"), QStringLiteral("data2"));
    onde += FaixaDatas(QStringLiteral("APG.DataSaida"),
                       QStringLiteral("select min(A.DataSaida) from ALUNOPG A"), saidaDe, saidaAte,
                       QStringLiteral("data3"), QStringLiteral("data4"));
    for (const auto& [nome, data] :
         {std::pair{"data1", o.ingressoDe}, std::pair{"data2", o.ingressoAte},
          std::pair{"data3", saidaDe}, std::pair{"data4", saidaAte}})
        if (data.isValid())
            p.insert(QLatin1String(nome), data);
    // Bound only when a range text mentions it, so the map holds no value without a place in the
    // SQL.
    if (onde.contains(QLatin1String(":hoje")))
        p.insert(QStringLiteral("hoje"), db::Clock::instance().today());

    // The joins give one row for each combination of need, resource and support: 2 needs, 3
    // resources and 1 support make 6. None of their columns is selected, so distinct folds the 6
    // into one; adding such a column would repeat the student.
    AbreConsulta(QueryPrincipal,
                 QStringLiteral("select distinct v_PA.NomePessoa, v_PA.CodPessoa, CU.NomeCurso, "
                                "NC.NomeNivelCursoPG, O.NomeOrgao, APG.DataIngresso, "
                                "APG.DataSaida ") +
                     kDe + onde + o.ordem,
                 p);

    // Each list of all the students listed, of the selected types only.
    const auto leia = [&](const QString& sql, const QList<TipoApoio>& tipos, const char* coluna,
                          QHash<qlonglong, std::vector<QVariantList>>* destino) {
        // A copy, so the type codes of one list do not reach the parameters of the others.
        // Numbering goes on from the size of p, so the new names cannot meet those already in the
        // WHERE.
        db::Params q = p;
        const QString tipo = condicao(coluna, tipos, &q);
        // The exists repeats the main query's FROM and WHERE, so the list covers the same
        // students. That alone would bring every type they have, hence the condition on X as well:
        // with type 3 selected, a student who has 3 and 5 shows only 3. The final 2 in the order
        // is the name column.
        const db::RowSet linhas =
            db::select(QueryPrincipal.database(),
                       sql + QStringLiteral(" where exists (select 1 ") + kDe + onde +
                           QStringLiteral(" and v_PA.CodPessoa = X.CodPessoa) ") + tipo +
                           QStringLiteral(" order by X.CodPessoa, X.NrSeqNecessidadeEspecial, 2"),
                       q);
        // Emptied first, so a second run keeps nothing of the previous selection.
        destino->clear();
        for (const QVariantList& l : linhas.rows())
            (*destino)[l.at(0).toLongLong()].push_back({l.at(1)});
    };
    // The reader above relies on the alias X, the person as first column and the name as second.
    // The sequence is selected only because the order uses it, which select distinct demands.
    leia(QStringLiteral("select distinct X.CodPessoa, TNE.DenominacaoTipoNecessidadeEsp, "
                        "X.NrSeqNecessidadeEspecial from ADMINI.NECESSIDADEESPECIALPESSOA X join "
                        "ADMINI.TIPONECESSIDADEESPECIAL TNE on (TNE.TipoNecessidadeEspecial = "
                        "X.TipoNecessidadeEspecial)"),
         o.necessidades, "X.TipoNecessidadeEspecial", &m_necessidades);
    leia(QStringLiteral("select distinct X.CodPessoa, TRA.DenominacaoTipoRecursoApoio, "
                        "X.NrSeqNecessidadeEspecial from ADMINI.RECURSOAPOIOUTILIZADO X join "
                        "ADMINI.TIPORECURSOAPOIO TRA on (TRA.TipoRecursoApoio = "
                        "X.TipoRecursoApoio)"),
         o.recursos, "X.TipoRecursoApoio", &m_recursos);
    leia(QStringLiteral("select distinct X.CodPessoa, TAN.DenominacaoTipoApoioNecessid, "
                        "X.NrSeqNecessidadeEspecial from ADMINI.APOIOPORTADORNECESSIDADEESP X join "
                        "ADMINI.TIPOAPOIONECESSIDADE TAN on (TAN.TipoApoioNecessidade = "
                        "X.TipoApoioNecessidade)"),
         o.apoios, "X.TipoApoioNecessidade", &m_apoios);

    control(QStringLiteral("QRLabelSelRelatorio"))->text =
        o.ativos ? QStringLiteral("Alunos Ativos") : QStringLiteral("Alunos Inativos");
    control(QStringLiteral("QRMemoSelNecessidades"))->text = nomes(o.necessidades);
    control(QStringLiteral("QRMemoSelRecursos"))->text = nomes(o.recursos);
    control(QStringLiteral("QRMemoSelApoio"))->text = nomes(o.apoios);
}

void TQRNecessidadesEspeciais::abreDoAluno()
{
    // A person missing from a hash gets an empty list, which clears the previous student's rows.
    // The key is the person alone, so someone listed under two courses shows the same lists in
    // both.
    const qlonglong pessoa = QueryPrincipal.field(QStringLiteral("CodPessoa")).asInteger();
    QueryNecessidades.setRows(m_necessidades.value(pessoa));
    QueryRecursos.setRows(m_recursos.value(pessoa));
    QueryApoio.setRows(m_apoios.value(pessoa));
}

} // namespace relalunos
