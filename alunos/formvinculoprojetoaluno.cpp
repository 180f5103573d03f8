/*
 * Runs three windows that link research projects, research lines or concentration areas to one
 * activity of a student, all on a single base dialog. The base holds the whole flow, and a derived
 * constructor only supplies texts, SQL and link tables. The first entry of tipos is the kind
 * listed and acted on; later entries are kinds that may come or go along with it. Incluir, Excluir
 * and MarcaPrincipal ask their questions first and then pass the writes to executa, which stores
 * them and reads the list again. The current row of QueryLista is the shared state: it decides
 * what is deleted, flagged or shown in the box.
 */
#include "alunos/formvinculoprojetoaluno.h"

#include "alunos/comum.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "frame/releitura.h"
#include "frame/salvamento.h"
#include "frame/verificaerro.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formvinculoprojetoaluno.h"

#include <QCheckBox>
#include <QPushButton>

namespace alunos {

namespace {

// A kind pairs a link table with its key columns. The same names serve as SQL columns, parameter
// names and dataset fields, so the list and search queries must return them under exactly these
// names.
const TFormVinculoProjetoAluno::Tipo kProjeto{QStringLiteral("PROJETOPESQUISAALUNOPG"),
                                              {QStringLiteral("CodProjeto")}};
const TFormVinculoProjetoAluno::Tipo kLinha{QStringLiteral("LINHAPROJETOALUNOPG"),
                                            {QStringLiteral("CodLinha")}};
// An area is identified by program and area code together, which is why the methods loop over
// campos instead of assuming a single column.
const TFormVinculoProjetoAluno::Tipo kArea{
    QStringLiteral("AREACONCENTRACAOALUNOPG"),
    {QStringLiteral("CodPrograma"), QStringLiteral("CodAreaConcentracao")}};

// Whoever uses this text must bind Pessoa, Curso and Atividade; LeLista, chave and limpaPrincipal
// each do so.
const QString kDaAtividade = QStringLiteral(
    "CodPessoa = :Pessoa AND NrSeqAlunoCursoPG = :Curso AND NrSeqAcompanhaAtividade = :Atividade");

// Only choices of programs whose unit the user manages in the application.
// The program column and the code are the program's own text.
QString filtroDireitos(const QString& colunaPrograma)
{
    // The inner alias P hides any P of the surrounding query. The project search uses P for its
    // own table, so the program column passed in has to carry another alias, as LP.CodPrograma
    // does.
    return QStringLiteral("exists (select 1 from PROGRAMAPG P where P.CodPrograma = %1 and %2)")
        .arg(colunaPrograma,
             frame::existeDireitoNoOrgao(QStringLiteral("P.CodOrgao"),
                                         frame::aplicacaoSql(QStringLiteral("pg0026"))));
}

// Anything but an explicit Yes counts as a no.
bool sim(const QString& pergunta)
{
    return ui::msg().show(ui::MessageKind::Question, pergunta,
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

TFormVinculoProjetoAluno::TFormVinculoProjetoAluno(const frame::Contexto& contexto, Desenho desenho,
                                                   const localiza::TCamposDeConsulta& campos,
                                                   qlonglong codPessoa, qlonglong nrSeqAlunoCursoPG,
                                                   qlonglong nrSeqAcompanhaAtividade,
                                                   QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormVinculoProjetoAluno>()),
      QueryLista(contexto.db), m_contexto(contexto), m_desenho(std::move(desenho)),
      m_campos(std::make_unique<localiza::TCamposDeConsulta>(campos)), m_codPessoa(codPessoa),
      m_nrSeqAlunoCursoPG(nrSeqAlunoCursoPG), m_nrSeqAcompanhaAtividade(nrSeqAcompanhaAtividade)
{
    // The body reads m_desenho throughout, because the parameter desenho was moved from in the
    // initializer list.
    setObjectName(QString::fromLatin1(m_desenho.nome));
    ui->setupUi(this);
    setWindowTitle(m_desenho.titulo);
    ui->CheckBoxPrincipal->setText(m_desenho.caixaPrincipal);
    m_fonte = new ui::DataSource(&QueryLista, this);
    // The grid only browses. Changes are written by the statements passed to executa, so no edit
    // may start in the query or in a cell.
    m_fonte->setAutoEdit(false);
    ui->Grid->setDataSource(m_fonte);
    ui->Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QueryLista.setSql(m_desenho.listaSql);
    connect(m_fonte, &ui::DataSource::recordChanged, this, [this] { MostraPrincipal(); });
    // Qt has already toggled the box when clicked arrives, so it is put back to the stored flag
    // before the question is asked. setChecked does not emit clicked, so this does not call the
    // handler again.
    connect(ui->CheckBoxPrincipal, &QCheckBox::clicked, this, ui::reporting([this] {
                MostraPrincipal(); // the box only shows the flag
                MarcaPrincipal();
            }));
    ui::onClick(ui->BotaoIncluir, this, &TFormVinculoProjetoAluno::Incluir);
    ui::onClick(ui->BotaoExcluir, this, &TFormVinculoProjetoAluno::Excluir);
    connect(ui->BotaoFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Goes through AbreLista rather than LeLista, so that a failed first read is reported instead
    // of leaving the constructor as an exception.
    AbreLista();
}

// Members are destroyed before the QDialog base deletes its child objects. The child m_fonte was
// given the address of the member QueryLista, so this call is made while both still exist.
TFormVinculoProjetoAluno::~TFormVinculoProjetoAluno()
{
    ui::detachChildren(*this);
}

// For callers outside a save. Inside one, executa calls LeLista directly, because there the
// exception has to reach the code that runs the save.
void TFormVinculoProjetoAluno::AbreLista()
{
    ui::reportErrors([this] { LeLista(); });
}

void TFormVinculoProjetoAluno::LeLista()
{
    // Back on the link the person was on, by what it links; one gone (this
    // desk's removal, or another's, already said) leaves the nearest.
    frame::LinhaEscolhida linha(QueryLista, m_desenho.tipos.front().campos.join(u';'));
    // The row to return to is noted above, before the close, and sought again after the open.
    QueryLista.close();
    QueryLista.setParam(QStringLiteral("Pessoa"), m_codPessoa);
    QueryLista.setParam(QStringLiteral("Curso"), m_nrSeqAlunoCursoPG);
    QueryLista.setParam(QStringLiteral("Atividade"), m_nrSeqAcompanhaAtividade);
    QueryLista.open();
    // Hidden fields stay readable: chave takes the key values from them and MostraPrincipal the
    // flag. Just the title column is shown to the user.
    for (int i = 0; i < QueryLista.fieldCount(); ++i)
        QueryLista.field(i).setVisible(false);
    const db::Field coluna = QueryLista.field(m_desenho.colunaLista);
    coluna.setVisible(true);
    coluna.setDisplayLabel(m_desenho.tituloColuna);
    linha.VoltaSemAviso();
    MostraPrincipal();
}

// The tests run from left to right, so the field is not read on a closed or empty list; the box is
// then unchecked. Any flag other than S, null included, also leaves it unchecked.
void TFormVinculoProjetoAluno::MostraPrincipal()
{
    const bool principal =
        QueryLista.isActive() && !QueryLista.isEmpty() &&
        QueryLista.field(QStringLiteral("IndicadorPrincipal")).asString() == QLatin1String("S");
    ui->CheckBoxPrincipal->setChecked(principal);
}

// Works on the search row as well as on the list, provided the dataset has the kind's key columns.
// For an area with program 4 and code 9 the result is the three activity values plus CodPrograma =
// 4 and CodAreaConcentracao = 9. A null key value stays null in the result, which Incluir checks
// for.
db::Params TFormVinculoProjetoAluno::chave(const Tipo& tipo, db::DataSet& linha) const
{
    db::Params p{{QStringLiteral("Pessoa"), m_codPessoa},
                 {QStringLiteral("Curso"), m_nrSeqAlunoCursoPG},
                 {QStringLiteral("Atividade"), m_nrSeqAcompanhaAtividade}};
    for (const QString& campo : tipo.campos)
        p.insert(campo, linha.field(campo).value());
    return p;
}

// With comCoisa the condition narrows to one link: for a line it ends in AND CodLinha = :CodLinha,
// as arg fills both places of %1. Without it the condition covers the whole activity, and the
// callers that ask for that append the condition from rowAsRead themselves.
QString TFormVinculoProjetoAluno::condicao(const Tipo& tipo, bool comCoisa) const
{
    QString c = kDaAtividade;
    if (comCoisa)
        for (const QString& campo : tipo.campos)
            c += QStringLiteral(" AND %1 = :%1").arg(campo);
    return c;
}

// The values must come from chave for the same kind, or the placeholders have nothing to match. In
// SQL a comparison with null is not true, so an incomplete key counts as not linked.
bool TFormVinculoProjetoAluno::vinculado(const Tipo& tipo, const db::Params& valores) const
{
    return db::selectValue(m_contexto.db,
                           QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                               .arg(tipo.tabela, condicao(tipo, true)),
                           valores)
               .toInt() > 0;
}

// Takes the flag from the activity's links of one kind. With no chosen link it clears them all,
// which suits Incluir before its inserts; with one it spares that link, which suits MarcaPrincipal
// after its update.
void TFormVinculoProjetoAluno::limpaPrincipal(const Tipo& tipo, const db::Params& escolhido) const
{
    QString outras = kDaAtividade;
    db::Params p{{QStringLiteral("Pessoa"), m_codPessoa},
                 {QStringLiteral("Curso"), m_nrSeqAlunoCursoPG},
                 {QStringLiteral("Atividade"), m_nrSeqAcompanhaAtividade}};
    if (!escolhido.isEmpty()) {
        QStringList mesma;
        // The key columns are negated as a group. If program 4, area 9 is chosen, the link to
        // program 4, area 7 gives NOT (true AND false) and loses its flag; comparing each column
        // for inequality and joining with AND would have spared it.
        for (const QString& campo : tipo.campos) {
            mesma << QStringLiteral("%1 = :%1").arg(campo);
            p.insert(campo, escolhido.value(campo));
        }
        outras +=
            QStringLiteral(" AND NOT (") + mesma.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    // Written without the check: a rule's effect inside the save: an activity
    // has one principal link of a kind, so its other links of the kind lose
    // the flag; only the flag is set.
    db::exec(
        m_contexto.db,
        QStringLiteral("UPDATE %1 SET IndicadorPrincipal = 'N' WHERE %2").arg(tipo.tabela, outras),
        p);
}

// Common path of the three writing actions. The step returns nothing, so it can signal failure
// only by throwing, and executa itself returns nothing either: a caller that goes on afterwards
// has to look at the list to learn what happened.
void TFormVinculoProjetoAluno::executa(db::UpdateKind ato, const QString& falha,
                                       const std::function<void()>& passo)
{
    // The list is read again as part of the save, so that a failure there is
    // told as a save stored, the list read where the connection is back.
    try {
        frame::SalvaComoFeito(
            [&] {
                // The list is read after the step, so it shows the new rows, and the step itself
                // can still use the row the list was on.
                frame::SalvaPeloAto(m_contexto.db, ato, passo);
                LeLista();
            },
            [&] { LeLista(); }, frame::kJanelaNaoAtualizada, db::engineOf(m_contexto.db));
        // The list was already read inside the save, so the read at the end of the method is left
        // to the failure path.
        return;
    } catch (const db::Abort&) {
        // An Abort ends the action with no message and without reading the list again.
        return;
    } catch (const std::exception& erro) {
        // Nothing stored, or not known whether: the box comes after the
        // rollback, so that no transaction waits for the person; the
        // window's words only where nothing was stored.
        if (falha.isEmpty() || frame::DesfechoDesconhecido(std::current_exception()))
            frame::VerificaErro(erro);
        else
            ui::msg().error(falha + QLatin1Char('\n') + frame::RedacaoDoErro(erro).text);
    }
    // The links as they now are.
    AbreLista();
}

// Links the chosen item, and with it the line and area it belongs to where the window has those
// kinds. Throughout, linhas[i] holds the key for tipos[i]; the two must keep the same length and
// order.
void TFormVinculoProjetoAluno::Incluir()
{
    std::vector<db::Params> linhas;
    QStringList sql = m_desenho.pesquisaSql;
    QStringList condicoes = m_desenho.pesquisaCondicoes;
    // A missing user is treated like one without total scope: the search is restricted to programs
    // the rights allow.
    if (!m_contexto.usuario || !m_contexto.usuario->EscopoTotal)
        condicoes << filtroDireitos(m_desenho.colunaPrograma);
    // The area window has no conditions of its own, so for a user with total scope the list is
    // empty and no where may be added.
    if (!condicoes.isEmpty())
        sql << QStringLiteral("where ") + condicoes.join(QStringLiteral(" and "));
    auto pesquisa =
        localiza::CriaPesquisa(m_contexto.db, this, m_desenho.nomePesquisa,
                               localiza::DefinicaoPesquisa("Selecione", sql, *m_campos));
    // One chosen row supplies the keys of every kind, so the search query has to return the
    // columns of them all. The values are copied here, while the row is at hand.
    const bool escolheu = pesquisa->Escolhe([&](db::DataSet& escolha) {
        for (const Tipo& tipo : m_desenho.tipos)
            linhas.push_back(chave(tipo, escolha));
    });
    if (!escolheu)
        return;
    // Asked before the save starts, so that no transaction is open while the person decides. The
    // answer applies to every kind inserted.
    const bool principal = sim(m_desenho.perguntaInclusao);
    for (db::Params& p : linhas)
        p.insert(QStringLiteral("Principal"),
                 principal ? QStringLiteral("S") : QStringLiteral("N"));
    // Only the main kind is checked here; the kinds that come with it are checked one by one
    // inside the save. Both a failed check and an existing link end in a fresh read of the list.
    if (!ui::reportErrors([&] {
            if (vinculado(m_desenho.tipos.front(), linhas.front()))
                linhas.clear(); // already linked: nothing is written
        }) ||
        linhas.empty())
        return AbreLista();
    executa(db::UpdateKind::Insert, m_desenho.falhaInclusao, [&] {
        // Clearing comes before the inserts. No link is spared in this call, so afterwards it
        // would also take the flag from the rows just added.
        if (principal)
            for (const Tipo& tipo : m_desenho.tipos)
                limpaPrincipal(tipo);
        for (std::size_t i = 0; i < m_desenho.tipos.size(); ++i) {
            const Tipo& tipo = m_desenho.tipos[i];
            const db::Params& p = linhas[i];
            // A project without a line, or a line without an area, brings nothing.
            const bool completo =
                std::all_of(tipo.campos.begin(), tipo.campos.end(),
                            [&](const QString& c) { return !p.value(c).isNull(); });
            // The main kind, i = 0, is not skipped, having been checked above. A line or area is
            // often linked already through another item, and a second insert would duplicate it.
            if (i > 0 && (!completo || vinculado(tipo, p)))
                continue;
            // The template supplies the first colon and the join the others. For an area, %2
            // becomes CodPrograma, CodAreaConcentracao and :%3 becomes :CodPrograma,
            // :CodAreaConcentracao.
            db::exec(m_contexto.db,
                     QStringLiteral("INSERT INTO %1 (CodPessoa, NrSeqAlunoCursoPG, "
                                    "NrSeqAcompanhaAtividade, %2, IndicadorPrincipal) VALUES "
                                    "(:Pessoa, :Curso, :Atividade, :%3, :Principal)")
                         .arg(tipo.tabela, tipo.campos.join(QStringLiteral(", ")),
                              tipo.campos.join(QStringLiteral(", :"))),
                     p);
        }
    });
    // The link made is the one shown.
    const QStringList& campos = m_desenho.tipos.front().campos;
    // The values must be in the same order as the column names joined for locate.
    QVariantList feito;
    for (const QString& campo : campos)
        feito << linhas.front().value(campo);
    // This is reached after a failed save too. The list may then be closed, or the link absent,
    // and the box is left alone.
    if (QueryLista.isActive() && QueryLista.locate(campos.join(u';'), feito))
        MostraPrincipal();
}

// Deletes the link on the current row and, if the person agrees, this activity's links to the line
// and area of that row. Links of other activities are kept, since each condition starts from
// kDaAtividade.
void TFormVinculoProjetoAluno::Excluir()
{
    if (!QueryLista.isActive() || QueryLista.isEmpty())
        return;
    // An empty question means the window has no dependent kinds, and it is not asked. This answer
    // alone deletes nothing: a no to the confirmation below cancels everything.
    const bool dependentes =
        !m_desenho.perguntaExclusao.isEmpty() && sim(m_desenho.perguntaExclusao);
    if (!sim(u8("Confirma Exclusão?")))
        return;
    // The keys are read from the hidden columns of the list, which is why the list queries also
    // select line, program and area. They are copied now because executa reads the list again.
    std::vector<db::Params> linhas;
    for (const Tipo& tipo : m_desenho.tipos)
        linhas.push_back(chave(tipo, QueryLista));
    // The link shown goes as read: another desk's change or delete is refused.
    const Tipo& escolhido = m_desenho.tipos.front();
    const db::RowAsRead lida = QueryLista.rowAsRead(escolhido.tabela, escolhido.campos);
    // The statement for the main link uses two sets of placeholders, those of the as-read
    // condition and those of the activity, so both sets are merged.
    db::Params daLista = lida.params;
    daLista.insert(chave(escolhido, QueryLista));
    executa(db::UpdateKind::Delete, m_desenho.falhaExclusao, [&] {
        // The kinds it hangs on first, the area before the line; only this
        // activity's links.
        for (std::size_t i = dependentes ? m_desenho.tipos.size() : 1; i-- > 1;) {
            // With three kinds i is 2 and then 1, area before line, and 0 is never reached. When
            // the person declined, the loop starts from 1 and its body does not run. A key with a
            // null column matches no row, so that delete has no effect.
            const Tipo& tipo = m_desenho.tipos[i];
            // Written without the check: details of a compared delete: the
            // line and area links that came with the link shown go with it,
            // as the person chose; its own delete, last, compares it as read
            // and otherwise refuses the whole save.
            db::exec(
                m_contexto.db,
                QStringLiteral("DELETE FROM %1 WHERE %2").arg(tipo.tabela, condicao(tipo, true)),
                linhas[i]);
        }
        // The as-read condition is added after arg has done its work, so its text is not searched
        // for % places. It completes the trailing AND.
        db::execOneRow(m_contexto.db,
                       QStringLiteral("DELETE FROM %1 WHERE %2 AND ")
                               .arg(escolhido.tabela, condicao(escolhido, false)) +
                           lida.asRead,
                       daLista);
    });
}

// Makes the current link the principal one of its kind. Only the first kind is touched, so in the
// project window the flags of lines and areas stay as they are.
void TFormVinculoProjetoAluno::MarcaPrincipal()
{
    // A click on a link that is already principal does nothing: the flag moves when another link
    // is chosen, and the box cannot simply take it off.
    if (!QueryLista.isActive() || QueryLista.isEmpty() ||
        QueryLista.field(QStringLiteral("IndicadorPrincipal")).asString() == QLatin1String("S"))
        return;
    if (!sim(m_desenho.perguntaPrincipal))
        return;
    const Tipo& tipo = m_desenho.tipos.front();
    // The link shown becomes the principal only while it is as read.
    const db::RowAsRead lida = QueryLista.rowAsRead(tipo.tabela, tipo.campos);
    db::Params p = lida.params;
    p.insert(chave(tipo, QueryLista));
    // The chosen link is updated first, while it can still be compared as read; the others lose
    // the flag afterwards. With project 5 flagged and 8 selected, 8 becomes S and then the links
    // other than 8, including 5, become N.
    executa(db::UpdateKind::Modify, m_desenho.falhaPrincipal, [&] {
        db::execOneRow(m_contexto.db,
                       QStringLiteral("UPDATE %1 SET IndicadorPrincipal = 'S' WHERE %2 AND ")
                               .arg(tipo.tabela, condicao(tipo, false)) +
                           lida.asRead,
                       p);
        // The list still stands on the chosen row here, because executa reads it again only after
        // this step.
        limpaPrincipal(tipo, chave(tipo, QueryLista));
    });
}

namespace {

using localiza::Campo;

// The choice's shown column, searched by.
Campo titulo(const char* nome, const char* rotulo, const char* tipo, const char* sql)
{
    // The name is the field read from the result, while sql is the qualified column in the query.
    return Campo(nome, rotulo).tipo(tipo).largura(400).sql(sql).visivel().consulta().atual();
}

// A hidden code of the choice.
Campo codigo(const char* nome, const char* sql)
{
    // The qualified column is needed where two joined tables share a name: in the project search
    // both P and LP have CodLinha.
    return Campo(nome).tipo("INTEGER").sql(sql);
}

// Puts a table alias before the three columns, for list queries that join other tables. With PA it
// starts PA.CodPessoa = :Pessoa. The parameter names contain none of the column names, so they
// stay unchanged. The replacing is done on a copy, as replace alters the string it is called on.
QString daAtividade(const char* alias)
{
    return QString(kDaAtividade)
        .replace(QStringLiteral("CodPessoa"), QLatin1String(alias) + QStringLiteral(".CodPessoa"))
        .replace(QStringLiteral("NrSeqAlunoCursoPG"),
                 QLatin1String(alias) + QStringLiteral(".NrSeqAlunoCursoPG"))
        .replace(QStringLiteral("NrSeqAcompanhaAtividade"),
                 QLatin1String(alias) + QStringLiteral(".NrSeqAcompanhaAtividade"));
}

} // namespace

// The project window has three kinds, from the item to what it hangs on: project, line, area. The
// list uses a left join so that a linked project without a line still appears, with null line and
// area codes. The search uses an inner join and therefore offers only projects that have a line,
// and of those the ones whose line has the indicator C.
TFormProjetoPesquisaAlunoPG::TFormProjetoPesquisaAlunoPG(const frame::Contexto& contexto,
                                                         qlonglong codPessoa,
                                                         qlonglong nrSeqAlunoCursoPG,
                                                         qlonglong nrSeqAcompanhaAtividade,
                                                         QWidget* parent)
    : TFormVinculoProjetoAluno(
          contexto,
          {.nome = "FormProjetoPesquisaAlunoPG",
           .titulo = u8("Projetos de Pesquisa vinculados ao Projeto do Aluno"),
           .tituloColuna = u8("Título do Projeto"),
           .colunaLista = QStringLiteral("TituloProjeto"),
           .caixaPrincipal = u8("Projeto de Pesquisa Principal"),
           .tipos = {kProjeto, kLinha, kArea},
           .listaSql =
               QStringLiteral("SELECT PA.CodProjeto, P.TituloProjeto, PA.IndicadorPrincipal, "
                              "P.CodLinha, L.CodPrograma, L.CodAreaConcentracao "
                              "FROM PROJETOPESQUISAALUNOPG PA "
                              "JOIN PROJETOPESQUISA P ON P.CodProjeto = PA.CodProjeto "
                              "LEFT JOIN LINHAPESQUISA L ON L.CodLinha = P.CodLinha WHERE ") +
               daAtividade("PA") + QStringLiteral(" ORDER BY P.TituloProjeto"),
           .nomePesquisa = "LocalizaProjetoPesquisa",
           .pesquisaSql = {QStringLiteral("select P.TituloProjeto, P.CodProjeto, P.CodLinha, "
                                          "LP.CodPrograma, LP.CodAreaConcentracao"),
                           QStringLiteral("from PROJETOPESQUISA P join LINHAPESQUISA LP on "
                                          "P.CodLinha = LP.CodLinha")},
           .pesquisaCondicoes = {QStringLiteral("LP.IndicadorVinculoLinha = 'C'")},
           .colunaPrograma = QStringLiteral("LP.CodPrograma"),
           .perguntaInclusao = u8("Deseja fazer que este projeto de pesquisa seja o principal "
                                  "vinculado ao \nprojeto do aluno?"),
           .falhaInclusao = u8("Não foi possivel incluir Projeto!"),
           .perguntaExclusao = u8("Deseja excluir a Linha de Pesquisa e Área de Concentração "
                                  "associada \nao projeto excluído?"),
           .falhaExclusao = u8("Não foi possivel excluir projeto!"),
           .perguntaPrincipal = u8("Deseja fazer do projeto de pesquisa selecionado o principal "
                                   "\nvinculado ao projeto do aluno?"),
           .falhaPrincipal = u8("Não foi possivel atualizar projeto!")},
          {titulo("TituloProjeto", "Título do Projeto", "VARCHAR(200)", "P.TituloProjeto"),
           codigo("CodProjeto", "P.CodProjeto"), codigo("CodLinha", "P.CodLinha"),
           codigo("CodPrograma", "LP.CodPrograma"),
           codigo("CodAreaConcentracao", "LP.CodAreaConcentracao")},
          codPessoa, nrSeqAlunoCursoPG, nrSeqAcompanhaAtividade, parent)
{
}

// The line window links a line and can bring its area along. The messages for a failed insert or
// delete are empty, so executa leaves those errors to VerificaErro; only a failed change of the
// principal link has words of its own.
TFormLinhaProjetoAlunoPG::TFormLinhaProjetoAlunoPG(const frame::Contexto& contexto,
                                                   qlonglong codPessoa, qlonglong nrSeqAlunoCursoPG,
                                                   qlonglong nrSeqAcompanhaAtividade,
                                                   QWidget* parent)
    : TFormVinculoProjetoAluno(
          contexto,
          {.nome = "FormLinhaProjetoAlunoPG",
           .titulo = u8("Linhas de Pesquisa vinculadas ao Projeto do Aluno"),
           .tituloColuna = u8("Nome da Linha de Pesquisa"),
           .colunaLista = QStringLiteral("NomeLinhaPesquisa"),
           .caixaPrincipal = u8("Linha de Pesquisa Principal"),
           .tipos = {kLinha, kArea},
           .listaSql = QStringLiteral("SELECT LA.CodLinha, L.NomeLinhaPesquisa, "
                                      "LA.IndicadorPrincipal, L.CodPrograma, "
                                      "L.CodAreaConcentracao FROM LINHAPROJETOALUNOPG LA "
                                      "JOIN LINHAPESQUISA L ON L.CodLinha = LA.CodLinha WHERE ") +
                       daAtividade("LA") + QStringLiteral(" ORDER BY L.NomeLinhaPesquisa"),
           .nomePesquisa = "LocalizaLinhaPesquisa",
           .pesquisaSql = {QStringLiteral("select LP.NomeLinhaPesquisa, LP.CodLinha, "
                                          "LP.CodAreaConcentracao, LP.CodPrograma"),
                           QStringLiteral("from LINHAPESQUISA LP")},
           .pesquisaCondicoes = {QStringLiteral("LP.IndicadorVinculoLinha = 'C'")},
           .colunaPrograma = QStringLiteral("LP.CodPrograma"),
           .perguntaInclusao = u8("Deseja fazer que esta linha de pesquisa seja a principal "
                                  "vinculada ao \nprojeto do aluno?"),
           .falhaInclusao = {},
           .perguntaExclusao = u8("Deseja excluir a Área de Concentração associada \nà linha "
                                  "excluída?"),
           .falhaExclusao = {},
           .perguntaPrincipal = u8("Deseja fazer da Linha de pesquisa selecionada a principal "
                                   "\nvinculada ao projeto do aluno?"),
           .falhaPrincipal = u8("Não foi possivel atualizar Linha!")},
          {titulo("NomeLinhaPesquisa", "Nome da Linha de Pesquisa", "VARCHAR(200)",
                  "LP.NomeLinhaPesquisa"),
           codigo("CodLinha", "LP.CodLinha"),
           codigo("CodAreaConcentracao", "LP.CodAreaConcentracao"),
           codigo("CodPrograma", "LP.CodPrograma")},
          codPessoa, nrSeqAlunoCursoPG, nrSeqAcompanhaAtividade, parent)
{
}

// The area window has a single kind, so nothing is linked or deleted along with it. The empty
// perguntaExclusao leaves the confirmation as the only question on a delete. The search starts
// with no conditions, so a user with total scope can choose from all areas.
TFormAreaConcentracaoAlunoPG::TFormAreaConcentracaoAlunoPG(const frame::Contexto& contexto,
                                                           qlonglong codPessoa,
                                                           qlonglong nrSeqAlunoCursoPG,
                                                           qlonglong nrSeqAcompanhaAtividade,
                                                           QWidget* parent)
    : TFormVinculoProjetoAluno(
          contexto,
          {.nome = "FormAreaConcentracaoAlunoPG",
           .titulo = u8("Áreas de Concentração vinculadas ao Projeto do Aluno"),
           .tituloColuna = u8("Nome da Área de Concentração"),
           .colunaLista = QStringLiteral("NomeAreaConcentracao"),
           .caixaPrincipal = u8("Área de Concentração Principal"),
           .tipos = {kArea},
           .listaSql = QStringLiteral("SELECT AA.CodPrograma, AA.CodAreaConcentracao, "
                                      "A.NomeAreaConcentracao, AA.IndicadorPrincipal "
                                      "FROM AREACONCENTRACAOALUNOPG AA JOIN AREACONCENTRACAO A ON "
                                      "A.CodPrograma = AA.CodPrograma AND "
                                      "A.CodAreaConcentracao = AA.CodAreaConcentracao WHERE ") +
                       daAtividade("AA") + QStringLiteral(" ORDER BY A.NomeAreaConcentracao"),
           .nomePesquisa = "LocalizaAreaConcentracao",
           .pesquisaSql = {QStringLiteral("select AC.NomeAreaConcentracao, "
                                          "AC.CodAreaConcentracao, AC.CodPrograma"),
                           QStringLiteral("from AREACONCENTRACAO AC")},
           .pesquisaCondicoes = {},
           .colunaPrograma = QStringLiteral("AC.CodPrograma"),
           .perguntaInclusao = u8("Deseja fazer que esta área de concentração seja a principal "
                                  "vinculada ao \nprojeto do aluno?"),
           .falhaInclusao = {},
           .perguntaExclusao = {},
           .falhaExclusao = {},
           .perguntaPrincipal = u8("Deseja fazer da Area de Concentração selecionada a principal "
                                   "\nvinculada ao projeto do aluno?"),
           .falhaPrincipal = u8("Não foi possivel atualizar Área de Concentração!")},
          {titulo("NomeAreaConcentracao", "Nome da Área de Concentração", "VARCHAR(255)",
                  "AC.NomeAreaConcentracao"),
           codigo("CodAreaConcentracao", "AC.CodAreaConcentracao"),
           codigo("CodPrograma", "AC.CodPrograma")},
          codPessoa, nrSeqAlunoCursoPG, nrSeqAcompanhaAtividade, parent)
{
}

} // namespace alunos
