#pragma once

#include "platform/db/sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace relgeral {

// The kinds of "Extrair Arquivos", in the order of its drop-down list.
enum class TipoExtracao {
    Alunos,
    AlunosEspeciais,
    AlunosEEspeciais,
    AtividadeAluno,
    DocenteAtivo,
    DocenteNaoAtivo,
    OrientacoesAtivas,
    OrientacoesNaoAtivas,
    Proficiencia
};

// "Situação do Aluno:", for the first four kinds.
enum class SituacaoExtracao { Ativos, NaoAtivos, Todos };

// The scope items: "Geral", "Programa", the third ("Curso" or the person of a
// faculty or special-student kind) and "Aluno Específico".
enum class EscopoExtracao { Geral, Programa, Terceiro, AlunoEspecifico };

// One entry of the sort list. The column is the result's column name, so
// that the clause also orders a union.
struct EntradaClassificacao
{
    bool descendente = false;
    QString rotulo;
    QString coluna;
};

// "Nome da Pessoa", "País", "Curso", "Nível do Curso", all ascending.
QList<EntradaClassificacao> classificacaoInicial();

// " ORDER BY " and the entries in their order; without the course entries
// (a column holding "CURSO") when comCursos is false.
QString GeraOrderBy(const QList<EntradaClassificacao>& entradas, bool comCursos);

// Variants 1 to 11: the kind and, for the first four kinds, the situation.
int VarianteExtracao(TipoExtracao tipo, SituacaoExtracao situacao);

// One offered field: the label the user sees and the file's header
// carries, and the result column it reads.
struct CampoExtracao
{
    QString rotulo;
    QString coluna;
};

// The offered fields of a variant, in order.
QList<CampoExtracao> CatalogoExtracao(int variante);

struct CriteriosExtracao
{
    TipoExtracao tipo = TipoExtracao::Alunos;
    SituacaoExtracao situacao = SituacaoExtracao::Ativos;
    EscopoExtracao escopo = EscopoExtracao::Geral;
    qlonglong codOrgao = 0;
    qlonglong codCurso = 0;
    qlonglong codPessoa = 0;
    qlonglong nrSeqAluno = 0;
    std::optional<qlonglong> pais;
    std::optional<QDate> ingressoDe, ingressoAte, afastamentoDe, afastamentoAte;
    // The chosen leave and withdrawal types (CodRegistroAluno); none: all.
    QList<int> tiposAfastamento;
    bool escopoTotal = true;
    QList<EntradaClassificacao> classificacao = classificacaoInicial();
    QDate hoje;
};

// The statement of the criteria's variant, every value bound.
db::Statement SqlExtracao(const CriteriosExtracao& criterios);

// The person pick of the criteria's variant (faculty, regular, special or
// both kinds of students; the students of the activities), with the person's
// country, schooling and institution and the row's sequence as NrSeqAluno,
// ordered by name; every value bound.
db::Statement SqlEscolhaPessoa(const CriteriosExtracao& criterios);

} // namespace relgeral
