/*
 * Fills in a course's level, program and responsible person from search dialogs. The three dialogs
 * are built once, on the database of the shared TDadosCurso; each list method opens one and hands
 * the chosen row to the matching Escolhe method, which can also be called directly. Level and
 * program go into QueryCursoPG, the person into QueryCursoQorva, and only while that dataset is
 * being edited. Nothing is posted here: the values wait in the dataset for its own save.
 */
#include "cursos/identificacaocurso.h"

#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "cursos/dadoscurso.h"
#include "cursos/emedicao.h"
#include "cursos/texto.h"
#include "frame/dadoslocaliza.h"
#include "platform/db/querydataset.h"
#include "platform/ui/messages.h"

namespace cursos {

namespace {

using ui::msg;

} // namespace

// Keeps a reference to dados, which must outlive this object. The callback must hold a function,
// since EscolhePrograma calls it without testing it. The window is the QObject parent, so it
// deletes this object unless the owner does so first.
TIdentificacaoCurso::TIdentificacaoCurso(TDadosCurso& dados, QWidget* janela,
                                         std::function<void(qlonglong)> aoEscolherPrograma)
    : QObject(janela), m_dados(dados), m_aoEscolherPrograma(std::move(aoEscolherPrograma))
{
    using localiza::Campo;
    const QSqlDatabase base = m_dados.database();
    // Only the level's name is shown and searched; its code travels in the row as a hidden column,
    // for EscolheNivel.
    LocalizaNivelCurso = localiza::CriaPesquisa(
        base, janela, "LocalizaNivelCurso", "Selecione o Nível do Curso",
        {QStringLiteral("SELECT CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG"),
         QStringLiteral("FROM NIVELCURSOPG")},
        {Campo("NomeNivelCursoPG", "Nível do Curso")
             .tipo("VARCHAR(72)")
             .largura(400)
             .visivel()
             .consulta(),
         Campo("CodNivelCursoPG").tipo("INTEGER").largura(10),
         Campo("AmbitoNivelCursoPG").tipo("VARCHAR(1)").largura(10)});
    // CodOrgao exists in both tables, so the fields name their source with an alias; unqualified,
    // it would be ambiguous in a condition. The join leaves out a program whose unit is not in
    // ORGAO.
    LocalizaPrograma = localiza::CriaPesquisa(
        base, janela, "LocalizaPrograma", "Selecione o Programa",
        {QStringLiteral("SELECT O.NomeOrgao, PG.CodPrograma, PG.CodOrgao, "
                        "O.NomeConsulta, O.SiglaOrgao"),
         QStringLiteral("FROM PROGRAMAPG PG, ADMINI.ORGAO O"),
         QStringLiteral("WHERE PG.CodOrgao = O.CodOrgao")},
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(400)
             .sql("O.NomeOrgao")
             .visivel(),
         localiza::CampoNomeConsulta("Programa", "O.NomeConsulta").largura(300),
         Campo("SiglaOrgao", "Sigla")
             .tipo("VARCHAR(8)")
             .largura(80)
             .sql("O.SiglaOrgao")
             .visivel()
             .consulta(),
         Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PG.CodPrograma"),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("PG.CodOrgao")});
    LocalizaPessoa =
        localiza::CriaPesquisa(base, janela, "LocalizaPessoa", frame::DefinicaoLocalizaPessoa());
}

// Defined here, where TLocalizaBDDialog is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
TIdentificacaoCurso::~TIdentificacaoCurso() = default;

void TIdentificacaoCurso::EscolheNivel(qlonglong codigo, const QString& nome)
{
    db::QueryDataSet& curso = m_dados.QueryCursoPG;
    // Outside editing the choice is dropped without a message, and the course stays unchanged.
    if (!EmEdicao(curso))
        return;
    // Name and code are written as a pair; setting one alone would show a level other than the one
    // stored.
    curso.field(QStringLiteral("NomeNivelCursoPG")).setValue(nome);
    curso.field(QStringLiteral("CodNivelCursoPG")).setValue(codigo);
}

void TIdentificacaoCurso::EscolhePrograma(qlonglong codPrograma, qlonglong codOrgao,
                                          const QString& nomeOrgao)
{
    db::QueryDataSet& curso = m_dados.QueryCursoPG;
    if (!EmEdicao(curso))
        return;
    curso.field(QStringLiteral("NomeOrgao")).setValue(nomeOrgao);
    curso.field(QStringLiteral("CodOrgao")).setValue(codOrgao);
    // The course row receives the unit, not the program's code, which goes only to the callback.
    // It runs after both fields are set, so it can already read the new unit, and not at all when
    // the course was not being edited.
    m_aoEscolherPrograma(codPrograma);
}

void TIdentificacaoCurso::EscolheResponsavel(qlonglong codPessoa, const QString& nome)
{
    db::QueryDataSet& qorva = m_dados.QueryCursoQorva;
    // The state tested is that of QueryCursoQorva, the dataset written here; QueryCursoPG being in
    // edit is not enough.
    if (!EmEdicao(qorva))
        return;
    qorva.field(QStringLiteral("CodPessoa")).setValue(codPessoa);
    qorva.field(QStringLiteral("NomePessoa")).setValue(nome);
}

void TIdentificacaoCurso::NivelNaLista()
{
    localiza::TLocalizaBDDialog& d = *LocalizaNivelCurso;
    // The same dialog serves each opening, so the initial search text is emptied first.
    d.TxtInicialDePesquisa.clear();
    d.Escolhe([&](db::DataSet& q) {
        EscolheNivel(q.field(QStringLiteral("CodNivelCursoPG")).asInteger(),
                     q.field(QStringLiteral("NomeNivelCursoPG")).asString());
    });
}

void TIdentificacaoCurso::ProgramaNaLista()
{
    localiza::TLocalizaBDDialog& d = *LocalizaPrograma;
    d.TxtInicialDePesquisa.clear();
    d.Escolhe([&](db::DataSet& q) {
        EscolhePrograma(q.field(QStringLiteral("CodPrograma")).asInteger(),
                        q.field(QStringLiteral("CodOrgao")).asInteger(),
                        q.field(QStringLiteral("NomeOrgao")).asString());
    });
}

void TIdentificacaoCurso::ResponsavelNaLista()
{
    db::QueryDataSet& qorva = m_dados.QueryCursoQorva;
    // The order matters: the field is read only when the query is open and has a row. A closed or
    // empty query therefore counts as not interinstitutional and ends in the message, as does a
    // value other than exactly "I".
    const bool inter = qorva.isActive() && !qorva.isEmpty() &&
                       qorva.field(QStringLiteral("AmbitoCurso")).asString() == QLatin1String("I");
    if (!inter) {
        msg().information(
            u8("Responsável pode ser selecionado para curso de ambito Interinstitucional."));
        return;
    }
    localiza::TLocalizaBDDialog& d = *LocalizaPessoa;
    d.Escolhe([&](db::DataSet& q) {
        EscolheResponsavel(q.field(QStringLiteral("CodPessoa")).asInteger(),
                           q.field(QStringLiteral("NomePessoa")).asString());
    });
}

} // namespace cursos
