/*
 * Keeps the units linked to a program: it shows them in a grid, lets the user pick one in a search
 * dialog and checks the record before it is saved. A choice runs from EscolheNaLista, which limits
 * the dialog to units not yet linked, to Escolhe, which writes name, code and proposed dates into
 * QueryOrgaoAssociado. That dataset is shared through m_dados, and Escolhe and Consiste leave it
 * alone unless it is being edited.
 */
#include "cursos/unidadesprograma.h"

#include "components/localiza/localizabd.h"
#include "cursos/colunasgrade.h"
#include "cursos/dadosprograma.h"
#include "cursos/emedicao.h"
#include "cursos/texto.h"
#include "frame/dadoslocaliza.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"

namespace cursos {

namespace {

using localiza::Campo;
using ui::msg;

localiza::DefinicaoLocaliza definicaoOrgaoAssociado()
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Orgão Associado");
    d.SQL = {QStringLiteral("SELECT O.CodOrgao, O.NomeOrgao, O.SiglaOrgao, O.NomeConsulta"),
             QStringLiteral("FROM ADMINI.ORGAO O JOIN ADMINI.ORGAOQORVA OU ON OU.CodOrgao = "
                            "O.CodOrgao"),
             QStringLiteral("WHERE OU.StatusOrgao = 'A' AND OU.TipoOrgao IN (2, 4, 5, 17, 35)"),
             QStringLiteral("ORDER BY O.NomeOrgao")};
    d.TamInicialJanela = QSize(455, 409);
    d.CamposDeConsulta = {
        frame::CampoSiglaOrgao("O.SiglaOrgao"),
        Campo("NomeOrgao", "NomeÓrgão")
            .tipo("VARCHAR(72)")
            .largura(430)
            .sql("O.NomeOrgao")
            .visivel()
            .consulta()
            .atual(),
        Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao"),
    };
    // {CodPrograma} is filled in by EscolheNaLista. The NOT NULL test matters: in SQL, 7 NOT IN
    // (3, NULL) is unknown, not true, so a single link without a code would empty the whole list.
    d.Filtros = {{.NomeFiltro = QStringLiteral("OrgaoAssociado"),
                  .SQLFiltro = QStringLiteral("O.CodOrgao NOT IN (SELECT OA.CodOrgao FROM "
                                              "ORGAOASSOCIADO OA WHERE OA.CodPrograma = "
                                              "{CodPrograma} AND OA.CodOrgao IS NOT NULL)")}};
    return d;
}

} // namespace

// The dialog is built once and reused for later searches. The window owns this object as its
// QObject parent, while dados is a reference and must outlive it.
TUnidadesPrograma::TUnidadesPrograma(TDadosPrograma& dados, ui::DBGrid* grade, QObject* janela)
    : QObject(janela), m_dados(dados), m_grade(grade),
      m_localiza(std::make_unique<localiza::TLocalizaBDDialog>(dados.QueryPrograma.database(),
                                                               definicaoOrgaoAssociado()))
{
}

// Defined here, where the dialog's type is complete, as unique_ptr needs that to delete it.
TUnidadesPrograma::~TUnidadesPrograma() = default;

void TUnidadesPrograma::Mostra()
{
    db::DataSet& unidades = m_dados.QueryOrgaoAssociado;
    if (!unidades.isActive())
        unidades.open();
    MostraColunas(
        m_grade,
        {{"NomeOrgao", "Unidade Vinculada"}, {"DataInicio", "Inicio"}, {"DataFim", "Fim"}});
}

void TUnidadesPrograma::EscolheNaLista()
{
    localiza::TLocalizaBDDialog& l = *m_localiza;
    // Set again before each search, since the program in view may have changed since the last one.
    l.FiltroPorNome(QStringLiteral("OrgaoAssociado"))
        .Parametros.ParametroPorNome(QStringLiteral("CodPrograma"))
        .ValorNumero(m_dados.QueryPrograma.field(QStringLiteral("CodPrograma")).asInteger());
    l.Escolhe([&](db::DataSet& q) {
        Escolhe(q.field(QStringLiteral("CodOrgao")).asInteger(),
                q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TUnidadesPrograma::Escolhe(qlonglong codigo, const QString& nome)
{
    db::DataSet& q = m_dados.QueryOrgaoAssociado;
    if (!EmEdicao(q))
        return;
    q.field(QStringLiteral("NomeOrgao")).setValue(nome);
    q.field(QStringLiteral("CodOrgao")).setValue(codigo);
    q.field(QStringLiteral("CodOrgao_1")).setValue(codigo);
    // Proposed: the lifetime of the program's own unit.
    const db::RowSet datas = db::select(
        q.database(),
        QStringLiteral("SELECT DataCriacaoOrgao, DataExtincaoOrgao FROM ADMINI.ORGAOQORVA "
                       "WHERE CodOrgao = :O"),
        {{QStringLiteral("O"), m_dados.QueryPrograma.field(QStringLiteral("CodOrgao")).value()}});
    // Without a row for the program's unit the dates stay as they were.
    if (datas.isEmpty())
        return;
    for (const auto& [coluna, campo] :
         {std::pair{"DataCriacaoOrgao", "DataInicio"}, std::pair{"DataExtincaoOrgao", "DataFim"}}) {
        // A missing date becomes a null of type QDateTime, which clears the field: a unit with no
        // closing date proposes an open end.
        const QDate dia = datas.date(0, QLatin1String(coluna));
        q.field(QLatin1String(campo))
            .setValue(dia.isValid() ? QVariant(QDateTime(dia, QTime(0, 0)))
                                    : QVariant(QMetaType(QMetaType::QDateTime)));
    }
}

// A record that is not being edited passes unchecked.
bool TUnidadesPrograma::Consiste() const
{
    db::DataSet& q = m_dados.QueryOrgaoAssociado;
    if (!EmEdicao(q))
        return true;
    // The name is enough to test for a choice, because Escolhe writes name and code together.
    if (q.field(QStringLiteral("NomeOrgao")).asString().trimmed().isEmpty()) {
        msg().information(u8("O campo Unidades Vinculadas é obrigatório!"));
        return false;
    }
    const db::Field inicio = q.field(QStringLiteral("DataInicio"));
    const db::Field fim = q.field(QStringLiteral("DataFim"));
    // Compared when both dates are present; the same day for start and end is accepted.
    if (!inicio.isNull() && !fim.isNull() && fim.asDateTime() < inicio.asDateTime()) {
        msg().information(u8("Data de término não pode ser anterior à data de início!"));
        return false;
    }
    return true;
}

} // namespace cursos
