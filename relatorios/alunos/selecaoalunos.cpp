/*
 * Builds the radio groups, date ranges and sort box for student report selection windows, and runs
 * the search dialogs that pick a program, a course or a student. The three picks follow one path:
 * SQL pieces are joined with the user's rights fragments, the dialog is created, its parameters
 * are bound, and a callback copies the chosen row into the caller's edit and code variables. No
 * pick is stored here, so the calling window owns the results.
 */
#include "relatorios/alunos/selecaoalunos.h"

#include "components/localiza/pesquisa.h"
#include "components/ordenacao/panelordenacao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace relalunos {

using localiza::Campo;

// The button is created without a parent; it gets one when GrupoOpcoes adds it to the box's
// layout. The object name lets code find the button later.
QRadioButton* TFormSelecaoAlunos::Opcao(const QString& nome, const QString& texto)
{
    auto* r = new QRadioButton(texto);
    r->setObjectName(nome);
    return r;
}

QGroupBox* TFormSelecaoAlunos::GrupoOpcoes(QWidget* pai, const QString& nome, const QString& titulo,
                                           const QList<QRadioButton*>& itens, int colunas)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    auto* l = new QGridLayout(g);
    // Fills row by row: with 3 columns, item 4 lands in row 1, column 1. The column count divides
    // here, so it must be greater than 0.
    for (int i = 0; i < itens.size(); ++i)
        l->addWidget(itens[i], i / colunas, i % colunas);
    return g;
}

// Creates both edits and hands them back through the references, overwriting what the caller's
// pointers held. The box is their parent and deletes them. The placeholder is just a hint: no mask
// or check is set here, so the caller has to parse the text.
QGroupBox* TFormSelecaoAlunos::GrupoDatas(const char* nome, const QString& titulo, QLineEdit*& de,
                                          QLineEdit*& ate, const char* nomeDe, const char* nomeAte)
{
    auto* g = new QGroupBox(titulo, this);
    g->setObjectName(QLatin1String(nome));
    auto* l = new QGridLayout(g);
    de = new QLineEdit(g);
    de->setObjectName(QLatin1String(nomeDe));
    ate = new QLineEdit(g);
    ate->setObjectName(QLatin1String(nomeAte));
    for (QLineEdit* e : {de, ate})
        e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    l->addWidget(new QLabel(QStringLiteral("De:"), g), 0, 0);
    l->addWidget(de, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("a"), g), 0, 2);
    l->addWidget(ate, 0, 3);
    return g;
}

components::TPanelOrdenacao*
TFormSelecaoAlunos::GrupoClassificacao(QBoxLayout* layout, const QStringList& lista, int altura)
{
    auto* grupo = new QGroupBox(QStringLiteral("Classificar por:"), this);
    grupo->setObjectName(QStringLiteral("GroupBoxClassificacao"));
    auto* ordenacao = new components::TPanelOrdenacao(grupo);
    ordenacao->setObjectName(QStringLiteral("PanelClassificacao"));
    ordenacao->setListaClassificacao(lista);
    ordenacao->setMinimumHeight(altura);
    (new QVBoxLayout(grupo))->addWidget(ordenacao);
    // The box already has the window as parent; this decides where it appears, after the widgets
    // added to the caller's layout so far.
    layout->addWidget(grupo);
    return ordenacao;
}

// The rights table and condition are glued straight onto the SQL text, so they must bring their
// own comma or "and". The callback keeps the raw pointers edit and orgao, which must be valid,
// non-null and still alive when a row is chosen.
void TFormSelecaoAlunos::EscolhePrograma(QLineEdit* edit, qlonglong* orgao, bool carregaAoAbrir)
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma", "Selecione o Programa",
        {QStringLiteral("select distinct O.NomeOrgao, O.CodOrgao"),
         QStringLiteral("from ADMINI.ORGAO O, PROGRAMAPG PPG") + TabelaDireitos(),
         QStringLiteral("where PPG.CodOrgao = O.CodOrgao") +
             CondicaoDireitos(QStringLiteral("PPG.CodOrgao")),
         QStringLiteral("order by NomeOrgao")},
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER")},
        carregaAoAbrir);
    // Supplies the values for the rights fragments above, and so has to come before the list is
    // shown by Escolhe.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([edit, orgao](db::DataSet& q) {
        edit->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        *orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

void TFormSelecaoAlunos::EscolheCursoStricto(QLineEdit* edit, qlonglong* curso, qlonglong* orgao,
                                             bool carregaAoAbrir)
{
    // The level scope 'S' is tested inside the join, which drops courses of other scopes. "where 1
    // = 1" gives the rights condition something to follow, even when that condition is the sole
    // restriction.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaCurso", "Selecione o Curso",
        {QStringLiteral("select distinct CU.NomeCurso, C.CodCurso, Upper(NCPG.NomeNivelCursoPG) as "
                        "NomeNivelCursoPG, O.CodOrgao"),
         QStringLiteral("from CURSOQORVA CU join CURSOPG C on (CU.CodCurso = C.CodCurso) join "
                        "NIVELCURSOPG NCPG on (NCPG.AmbitoNivelCursoPG = 'S' and "
                        "C.CodNivelCursoPG = NCPG.CodNivelCursoPG) join PROGRAMAPG PP on "
                        "(C.CodPrograma = PP.CodPrograma) join ADMINI.ORGAO O on (PP.CodOrgao = "
                        "O.CodOrgao)") +
             TabelaDireitos(),
         QStringLiteral("where 1 = 1") + CondicaoDireitos(QStringLiteral("PP.CodOrgao")),
         QStringLiteral("order by NomeCurso")},
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("CU.NomeCurso")
             .visivel()
             .consulta(),
         Campo("NomeNivelCursoPG", "Nível").tipo("VARCHAR(72)").largura(120).visivel(),
         Campo("CodCurso").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")},
        carregaAoAbrir);
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    // Course and unit are written together, so the caller's two codes describe the same row.
    d->Escolhe([edit, curso, orgao](db::DataSet& q) {
        edit->setText(q.field(QStringLiteral("NomeCurso")).asString());
        *curso = q.field(QStringLiteral("CodCurso")).asInteger();
        *orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

// The extra conditions go into the where clause as plain text, so they must start with " and" and
// use the aliases of the query (A, P, NCPG, C, CU). Values belong in valores, under the
// placeholder names those conditions use. A scope other than 'L' is treated as 'S', so 'X' lists
// the same students as 'S'.
void TFormSelecaoAlunos::EscolheAluno(QLineEdit* edit, QChar ambito, const QString& condicoes,
                                      const db::Params& valores, qlonglong* pessoa,
                                      qlonglong* curso, qlonglong* nrSeq)
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAluno", "Selecione o Aluno",
        {QStringLiteral("select distinct P.NomePessoa, P.NrRegistroGeral, A.DataIngresso, "
                        "Upper(CU.NomeCurso) as NomeCurso, Upper(NCPG.NomeNivelCursoPG) as "
                        "NomeNivelCursoPG, P.CodPessoa, A.CodCurso, A.NrSeqAlunoCursoPG"),
         QStringLiteral("from ALUNOPG A, ADMINI.v_PESSOA P, NIVELCURSOPG NCPG, CURSOPG C, "
                        "CURSOQORVA CU") +
             TabelaDireitos(),
         QStringLiteral("where A.CodPessoa = P.CodPessoa and A.CodCurso = C.CodCurso and "
                        "CU.CodCurso = C.CodCurso and C.CodNivelCursoPG = NCPG.CodNivelCursoPG "
                        "and NCPG.AmbitoNivelCursoPG = '%1'")
                 .arg(ambito == QLatin1Char('L') ? QLatin1Char('L') : QLatin1Char('S')) +
             condicoes + CondicaoDireitos(QStringLiteral("C.CodOrgao")),
         QStringLiteral("order by NomePessoa")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("DataIngresso", "Ingresso").tipo("DATE").largura(90).visivel(),
         Campo("NomeCurso", "Curso").tipo("VARCHAR(72)").largura(250).visivel(),
         Campo("NomeNivelCursoPG", "Nível").tipo("VARCHAR(72)").largura(120).visivel(),
         Campo("CodPessoa").tipo("INTEGER"), Campo("CodCurso").tipo("INTEGER"),
         Campo("NrSeqAlunoCursoPG").tipo("INTEGER")},
        !EscopoTotal());
    // A copy is needed because valores is const and the rights values must be bound along with the
    // caller's.
    db::Params p = valores;
    p.insert(ParametrosDireitos());
    localiza::ParametrosPesquisa(*d, p);
    d->Escolhe([edit, pessoa, curso, nrSeq](db::DataSet& q) {
        edit->setText(q.field(QStringLiteral("NomePessoa")).asString());
        *pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
        *curso = q.field(QStringLiteral("CodCurso")).asInteger();
        // The sequence number is optional: a caller that passes null gets just person and course,
        // whose pointers are written unchecked.
        if (nrSeq)
            *nrSeq = q.field(QStringLiteral("NrSeqAlunoCursoPG")).asInteger();
    });
}

} // namespace relalunos
