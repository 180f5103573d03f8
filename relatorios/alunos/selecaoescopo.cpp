/*
 * Ties a report window's scope buttons to one pick edit and runs the search that fills it.
 * LigaEscopo must run first, since the other methods read the widgets it stores. Changing the
 * scope empties the edit; the pick button then asks the derived window for the list of the current
 * scope, adds the user's unit filter and opens the dialog. The chosen row goes into m_escolha and
 * the edit, and Escolheu tells the derived window.
 */
#include "relatorios/alunos/selecaoescopo.h"

#include "components/localiza/pesquisa.h"
#include "platform/ui/messages.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>

namespace relalunos {

// The "Curso" button may be null and is not stored, because escopo() deduces that scope from the
// others. The remaining widgets must exist, as they are used without a check here or in escopo().
void TFormSelecaoEscopo::LigaEscopo(QRadioButton* todos, QRadioButton* programa,
                                    QRadioButton* curso, QRadioButton* aluno, QLineEdit* edit,
                                    QAbstractButton* botao)
{
    m_todos = todos;
    m_programa = programa;
    m_aluno = aluno;
    m_edit = edit;
    m_botao = botao;
    auto muda = [this] {
        const bool semEscolha = escopo() == EscopoAluno::Todos;
        m_edit->clear();
        m_edit->setEnabled(!semEscolha);
        m_botao->setEnabled(!semEscolha);
        EscopoMudou();
    };
    // A null entry stands for a window without "Curso" and is skipped.
    for (QRadioButton* r : {todos, programa, curso, aluno})
        if (r)
            connect(r, &QRadioButton::toggled, this, [muda](bool marcado) {
                // A change of scope toggles two buttons, one off and one on. Reacting to the
                // checked one alone makes muda run once per change.
                if (marcado)
                    muda();
            });
    connect(botao, &QAbstractButton::clicked, this,
            [this] { ui::reportErrors([this] { Escolhe(); }); });
    // Brings edit and button in line with the button checked at the start. This already calls
    // EscopoMudou, so an override must be able to run at this point.
    muda();
}

EscopoAluno TFormSelecaoEscopo::escopo() const
{
    if (m_todos->isChecked())
        return EscopoAluno::Todos;
    if (m_programa->isChecked())
        return EscopoAluno::Programa;
    if (m_aluno->isChecked())
        return EscopoAluno::Aluno;
    // Reached when none of the three stored buttons is checked, which covers "Curso" but also a
    // window where nothing is checked yet.
    return EscopoAluno::Curso;
}

// Goes by the edit, not by m_escolha, which a scope change leaves untouched. After picking a
// program and switching to "Aluno", the edit is empty and this returns true although
// m_escolha.programa still holds its code.
bool TFormSelecaoEscopo::FaltaEscolha() const
{
    return escopo() != EscopoAluno::Todos && m_edit->text().isEmpty();
}

QString TFormSelecaoEscopo::PorEscopo(const char* programa, const char* curso,
                                      const char* aluno) const
{
    switch (escopo()) {
    case EscopoAluno::Programa:
        return QString::fromUtf8(programa);
    case EscopoAluno::Curso:
        return QString::fromUtf8(curso);
    case EscopoAluno::Aluno:
        return QString::fromUtf8(aluno);
    case EscopoAluno::Todos:
        break;
    }
    return {};
}

// The SQL expressions name the aliases H, P, N and A, so a query used with these columns must
// define them. With comIngresso the entry date sits between name and level, and the query must
// select it too.
localiza::TCamposDeConsulta TFormSelecaoEscopo::CamposDoAluno(bool comIngresso)
{
    using localiza::Campo;
    localiza::TCamposDeConsulta campos = {
        Campo("CodPessoa", "Cartão Qorva").tipo("INTEGER").largura(90).sql("H.CodPessoa").visivel(),
        Campo("NomePessoa", "NomePessoa")
            .tipo("VARCHAR(72)")
            .largura(300)
            .sql("P.NomePessoa")
            .visivel()
            .consulta()};
    if (comIngresso)
        campos.AdicionaCampo(Campo("DataIngresso", "Ingresso")
                                 .tipo("DATE")
                                 .largura(90)
                                 .sql("A.DataIngresso")
                                 .visivel());
    for (const localiza::TRegCampoConsulta& c :
         {Campo("NomeNivelCursoPG", "Nivel")
              .tipo("VARCHAR(72)")
              .largura(150)
              .sql("N.NomeNivelCursoPG")
              .visivel(),
          Campo("NrSeqAlunoCursoPG").tipo("INTEGER"), Campo("CodOrgao").tipo("INTEGER")})
        campos.AdicionaCampo(c);
    return campos;
}

// The joins down to the courses drop programs without one, and distinct folds the repeated rows of
// programs with several. The last member names the column the user's unit filter is applied to, so
// its alias must exist in the from part.
TFormSelecaoEscopo::Lista TFormSelecaoEscopo::ListaDeProgramas(const char* nome,
                                                               const char* titulo) const
{
    using localiza::Campo;
    return {nome,
            localiza::DefinicaoPesquisa(
                titulo,
                {QStringLiteral("select distinct Upper(O.NomeConsulta) as NomeOrgao, O.CodOrgao, "
                                "PPG.CodPrograma"),
                 QStringLiteral("from ADMINI.ORGAO O join PROGRAMAPG PPG on PPG.CodOrgao = "
                                "O.CodOrgao join CURSOPG CPG on CPG.CodPrograma = PPG.CodPrograma "
                                "join CURSOQORVA C on C.CodCurso = CPG.CodCurso"),
                 QStringLiteral("order by NomeOrgao")},
                {Campo("NomeOrgao", "Programa")
                     .tipo("VARCHAR(72)")
                     .largura(400)
                     .sql("Upper(O.NomeConsulta)")
                     .visivel()
                     .consulta(),
                 Campo("CodOrgao").tipo("INTEGER"), Campo("CodPrograma").tipo("INTEGER")},
                !EscopoTotal()),
            QStringLiteral("PPG.CodOrgao")};
}

TFormSelecaoEscopo::Lista TFormSelecaoEscopo::ListaDeAlunos(const char* nome, const char* titulo,
                                                            bool comIngresso) const
{
    // comIngresso drives both the extra select column and CamposDoAluno; the two must agree, or
    // the list would name a field the query does not return.
    return {nome,
            localiza::DefinicaoPesquisa(
                titulo,
                {QStringLiteral("select distinct H.CodPessoa, P.NomePessoa, H.NrSeqAlunoCursoPG, "
                                "C.CodOrgao, N.NomeNivelCursoPG") +
                     (comIngresso ? QStringLiteral(", A.DataIngresso") : QString()),
                 QStringLiteral("from HISTORICOCURSOALUNOPG H join ADMINI.v_PESSOA P on "
                                "P.CodPessoa = H.CodPessoa join ALUNOCURSOPG A on A.CodPessoa = "
                                "H.CodPessoa and A.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG join "
                                "CURSOPG C on C.CodCurso = A.CodCurso join NIVELCURSOPG N on "
                                "N.CodNivelCursoPG = C.CodNivelCursoPG"),
                 QStringLiteral("order by NomePessoa")},
                CamposDoAluno(comIngresso), !EscopoTotal()),
            QStringLiteral("C.CodOrgao")};
}

void TFormSelecaoEscopo::Escolhe()
{
    const EscopoAluno e = escopo();
    if (e == EscopoAluno::Todos)
        return;
    Lista lista = ListaDoEscopo(e);
    // The filter is built on the list's own unit column and must be in the definition before the
    // dialog is created from it. AtivaFiltroDireitos below refers to it by the same name.
    lista.definicao.Filtros.append({.NomeFiltro = QStringLiteral("EscopoUsuario"),
                                    .SQLFiltro = SqlFiltroEscopoUsuario(lista.colunaOrgao)});
    auto dialogo = localiza::CriaPesquisa(Conexao(), this, lista.nome, lista.definicao);
    AtivaFiltroDireitos(*dialogo, QStringLiteral("EscopoUsuario"));
    // The scope is captured by value, so the row is read according to the list that was opened.
    dialogo->Escolhe([this, e](db::DataSet& q) {
        auto codigo = [&q](const char* n) {
            // Lists differ in their columns, so a missing one yields 0. ListaDeAlunos, for
            // example, selects CodPessoa but no CodPrograma.
            return q.hasField(QLatin1String(n)) ? q.field(QLatin1String(n)).asInteger() : 0;
        };
        // Just the unit and the codes of this scope are replaced; the others keep values from
        // earlier picks. Readers should therefore use the codes that belong to the current scope.
        EscolhaEscopo& s = m_escolha;
        s.orgao = codigo("CodOrgao");
        if (e == EscopoAluno::Programa) {
            s.programa = codigo("CodPrograma");
            m_edit->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        } else if (e == EscopoAluno::Curso) {
            s.curso = codigo("CodCurso");
            s.nivel = codigo("CodNivelCursoPG");
            m_edit->setText(q.field(QStringLiteral("NomeCurso")).asString());
        } else {
            s.pessoa = codigo("CodPessoa");
            s.vinculo = codigo("NrSeqAlunoCursoPG");
            m_edit->setText(q.field(QStringLiteral("NomePessoa")).asString());
        }
        // Comes last so that an override finds both m_escolha and the edit up to date.
        Escolheu(s);
    });
}

} // namespace relalunos
