/*
 * Lists the reviewers' statements on one request: Abre makes the window, AbreQuery binds the
 * request's code and reads the rows, and the window then goes to MostraNovaLista.
 */
#include "credenciamento/formpareceristas.h"

#include "credenciamento/campos.h"
#include "credenciamento/listasparecer.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "ui_formpareceristas.h"

namespace credenciamento {

// Prepares the query, the grid and the bindings but reads nothing; the code is kept in m_codigo
// for AbreQuery.
TFormPareceristas::TFormPareceristas(const frame::Contexto& contexto,
                                     qlonglong codSolCredenciamento, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormPareceristas>()),
      QueryPareceristas(Conexao()), m_codigo(codSolCredenciamento)
{
    setObjectName(QStringLiteral("FormPareceristas"));
    setWindowTitle(QStringLiteral("Pareceristas"));
    DSPareceristas.setParent(this);
    DSPareceristas.setObjectName(QStringLiteral("DSPareceristas"));
    DSPareceristas.setAutoEdit(false);
    // A statement whose reviewer or recorder is not a known person is left out.
    QueryPareceristas.setSql(QStringLiteral(
        "SELECT PP.NomePessoa AS NomeParecerista, PR.NomePessoa AS NomeResponsavel, "
        "M.DataHoraUltimaAtu, M.ManifestoParecerista FROM MANIFESTOPARECERISTACREDENC M "
        "JOIN ADMINI.v_PESSOA PP ON PP.CodPessoa = M.CodPessoaParecerista "
        "JOIN ADMINI.v_PESSOA PR ON PR.CodPessoa = M.UsuarioUltimaAtu "
        "WHERE M.CodSolCredenciamento = :CodSolCredenciamento "
        "ORDER BY M.DataHoraUltimaAtu DESC"));
    DSPareceristas.setDataSet(&QueryPareceristas);

    ui->setupUi(PainelDaJanela(*this));
    ui->DBGridPareceristas->setDataSource(&DSPareceristas);
    ui::bindControls(*this);
    // Only the reviewer and the day become columns here, though the query also reads the
    // recorder's name and the statement's text.
    ColunasDaGrade(QueryPareceristas, ui->DBGridPareceristas,
                   {{QStringLiteral("NomeParecerista"), QStringLiteral("Parecerista")},
                    {QStringLiteral("DataHoraUltimaAtu"), QStringLiteral("Data")}});
    SetDataSetAtivo(&QueryPareceristas);
}

TFormPareceristas::~TFormPareceristas() = default;

// Closing first lets the list be read again with the code bound anew. FormCreate runs here, after
// the rows are read, and not in the constructor.
void TFormPareceristas::AbreQuery()
{
    QueryPareceristas.close();
    QueryPareceristas.setParam(QStringLiteral("CodSolCredenciamento"), m_codigo);
    QueryPareceristas.open();
    FormCreate();
}

// The window is made without a parent and returned with its rows already read. The context is
// captured by reference, the code by value.
void TFormPareceristas::Abre(const frame::Contexto& contexto, qlonglong codSolCredenciamento)
{
    MostraNovaLista(contexto, [&contexto, codSolCredenciamento] {
        auto* janela = new TFormPareceristas(contexto, codSolCredenciamento);
        janela->AbreQuery();
        return janela;
    });
}

} // namespace credenciamento
