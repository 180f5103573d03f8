/*
 * Shows one person's credentialings in a grid, with the scope and the chamber's instrument of the
 * current row beside it. The constructor prepares the queries and wires the controls;
 * AbreQueryVinculo then gives QueryDocente its person and runs it. The scope frame reads
 * QueryDocente directly, while the grid and the instrument control go through DSDocente, so they
 * all follow the same current row. Automatic editing is off and the combos are disabled, which
 * keeps the view read only.
 */
#include "credenciamento/framedadosdocente.h"

#include "components/diplomalegal/dbdiplomalegal.h"
#include "credenciamento/frameescopocredenciamento.h"
#include "credenciamento/instrumento.h"
#include "credenciamento/situacao.h"
#include "platform/ui/widgets.h"
#include "ui_framedadosdocente.h"

#include <QHBoxLayout>

namespace credenciamento {

namespace {

// Each credentialing with its program, bond and scope names and the
// chamber's decision: the text and instrument of the request's current
// history row (the one the view takes its dates from). A request without a
// history row or a bond type is not a credentialing here.
QString sqlCredenciamentos()
{
    // The history and bond joins are inner and drop a request lacking either; the left joins only
    // add names and keep the row without them. A course "Física" of level "Mestrado" reads "Física
    // (Mestrado)"; without a level the concatenation is null and COALESCE leaves plain "Física".
    // The aliases NomeAluno and NomeCurso are the field names TFrameEscopoCredenciamento reads, so
    // renaming them here breaks that frame.
    return QStringLiteral(
               "SELECT C.*, O.NomeOrgao, PA.NomePessoa AS NomeAluno, AE.NomeAtividadeEnsino, "
               "G.DenominacaoGrupoNivelCredencia, "
               "CQ.NomeCurso || COALESCE(' (' || N.NomeNivelCursoPG || ')', '') AS NomeCurso, "
               "H.DiplomaLegalCamaraPG, H.PropostaAtuacao, TV.DenominacaoVinculoCredenciado, "
               "DL.IdentificacaoDocumento "
               "FROM v_CREDENCIAMENTO C "
               "JOIN HISTORICOSOLCREDENCIAMENTO H ON H.CodSolCredenciamento = "
               "C.CodSolCredenciamento AND ") +
           CondicaoHistoricoAtual(QStringLiteral("H")) +
           QStringLiteral(
               " JOIN TIPOVINCULOCREDENCIADO TV ON TV.CodTipoVinculoCredenciado = "
               "C.CodTipoVinculoCredenciado "
               "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = C.CodOrgao "
               "LEFT JOIN ADMINI.PESSOA PA ON PA.CodPessoa = C.CodPessoaAlunoPG "
               "LEFT JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = C.CodAtividadeEnsino "
               "LEFT JOIN GRUPONIVELCREDENCIADO G ON G.CodGrupoNivelCredenciado = "
               "C.CodGrupoNivelCredenciado "
               "LEFT JOIN CURSOQORVA CQ ON CQ.CodCurso = C.CodCurso "
               "LEFT JOIN CURSOPG CP ON CP.CodCurso = C.CodCurso "
               "LEFT JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = CP.CodNivelCursoPG "
               "LEFT JOIN ADMINI.DIPLOMALEGAL DL ON DL.DiplomaLegal = H.DiplomaLegalCamaraPG "
               "WHERE C.CodPessoa = :CodPessoa "
               "ORDER BY C.DataInicio, C.CodSolCredenciamento");
}

} // namespace

// The sources take the address of the queries, which are declared before them in the class: they
// are built after the queries and destroyed before them.
TFrameDadosDocente::TFrameDadosDocente(const QSqlDatabase& database, bool escopoTotal,
                                       QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrameDadosDocente>()), QueryDocente(database),
      QueryVinculo(database), DSDocente(&QueryDocente), DSVinculo(&QueryVinculo)
{
    ui->setupUi(this);
    DSDocente.setParent(this);
    DSDocente.setObjectName(QStringLiteral("DSDocente"));
    DSDocente.setAutoEdit(false);
    DSVinculo.setParent(this);
    DSVinculo.setObjectName(QStringLiteral("DSVinculo"));

    QueryDocente.setSql(sqlCredenciamentos());
    QueryDocente.setParam(QStringLiteral("CodPessoa"), 0);
    // The list shows when each credentialing runs; the rest is beside it.
    QueryDocente.events().afterOpen = [](db::DataSet& d) {
        // Hiding comes first, as this loop also covers the two columns shown below. It goes by the
        // fields present after each opening, so a column added to the query stays hidden until it
        // is listed here.
        for (const QString& nome : d.fieldNames())
            d.field(nome).setVisible(false);
        const struct
        {
            const char* campo;
            const char* titulo;
        } colunas[] = {{"DataInicio", "Início"}, {"DataFim", "Fim:"}};
        for (const auto& c : colunas) {
            const db::Field f = d.field(QString::fromLatin1(c.campo));
            f.setVisible(true);
            // The titles hold accented letters and are read as UTF-8; the field names are plain
            // ASCII, for which Latin-1 is enough.
            f.setDisplayLabel(QString::fromUtf8(c.titulo));
            f.setDisplayWidth(12);
        }
    };
    QueryVinculo.setSql(QStringLiteral("SELECT * FROM TIPOVINCULOCREDENCIADO"));
    QueryVinculo.open();
    ui->DBGridCredenciamentos->setDataSource(&DSDocente);
    ui->ComboVinculo->setEnabled(false);

    // Every scope a credentialing may have been granted with, shown, not chosen.
    FrameEscopo = new TFrameEscopoCredenciamento(ui->PainelEscopo);
    auto* painel = new QHBoxLayout(ui->PainelEscopo);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->addWidget(FrameEscopo);
    // SetDataSet gives the scope list its connection and loads the default codes 1, 4, 5 and 7.
    // The list is then read again without a filter, so that a row with scope 2, 3 or 6 also finds
    // its entry.
    FrameEscopo->SetDataSet(&QueryDocente);
    FrameEscopo->LiberaTodosEscopos();
    // The combo belongs to the other frame's private form, so it is looked up by object name;
    // renaming it there would leave it enabled here without any error.
    if (auto* escopos = FrameEscopo->findChild<QWidget*>(QStringLiteral("ComboEscopo")))
        escopos->setEnabled(false);

    DBDiplomaLegal =
        CriaInstrumento(database, ui->PainelDiplomaLegal, QStringLiteral("DBDiplomaLegal"),
                        &DSDocente, QStringLiteral("DiplomaLegalCamaraPG"), true, escopoTotal);
}

TFrameDadosDocente::~TFrameDadosDocente()
{
    ui::detachChildren(*this);
}

void TFrameDadosDocente::AbreQueryVinculo(qlonglong codPessoa)
{
    // The parameter is set before reopening, since the query runs with the value it holds at that
    // moment.
    QueryDocente.setParam(QStringLiteral("CodPessoa"), codPessoa);
    QueryDocente.reopen();
    // The bond types do not depend on the person, so they are not read again for each one.
    if (!QueryVinculo.isActive())
        QueryVinculo.open();
}

ui::DBGrid* TFrameDadosDocente::Grade() const
{
    return ui->DBGridCredenciamentos;
}

} // namespace credenciamento
