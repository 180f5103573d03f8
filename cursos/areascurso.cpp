/*
 * Lets the user pick a concentration area or a related knowledge area for a course, and checks the
 * chosen row before it is saved. Each list method binds its search parameter, opens the dialog and
 * hands the picked row to the matching choice method, which keeps the codes in members until the
 * accessors are read. A concentration choice also goes into the row being inserted in
 * QueryConcentracaoCurso, so it needs that dataset in insert state. A knowledge choice touches no
 * dataset.
 */
#include "cursos/areascurso.h"

#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "cursos/dadoscurso.h"
#include "cursos/texto.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"

namespace cursos {

namespace {

using ui::msg;

} // namespace

// Both searches are built once here and reused; only their bound parameters and initial search
// text change from one opening to the next.
TAreasCurso::TAreasCurso(TDadosCurso& dados, const Controles& controles, QWidget* janela)
    : QObject(janela), m_dados(dados), m_controles(controles)
{
    using localiza::Campo;
    const QSqlDatabase base = m_dados.database();
    // The program is bound when the search opens (CodPrograma).
    LocalizaNomeAreaConcentracao = localiza::CriaPesquisa(
        base, janela, "LocalizaNomeAreaConcentracao", "Selecione a Área de Concentração",
        {QStringLiteral("SELECT NomeAreaConcentracao, DataFim, DataInicio, "
                        "CodAreaConcentracao, CodPrograma, CodCAPES"),
         QStringLiteral("FROM AREACONCENTRACAO"),
         QStringLiteral("WHERE CodPrograma = :CodPrograma")},
        {Campo("NomeAreaConcentracao", "Área de Concentração")
             .tipo("VARCHAR(255)")
             .largura(330)
             .visivel()
             .consulta(),
         Campo("DataFim", "Data de Fim").tipo("DATE").largura(90).visivel(),
         Campo("DataInicio", "Data de Início").tipo("DATE").largura(90).visivel(),
         Campo("CodAreaConcentracao").tipo("INTEGER").largura(10),
         Campo("CodPrograma").tipo("INTEGER").largura(10),
         Campo("CodCAPES").tipo("VARCHAR(13)").largura(10)});
    // Every knowledge area but the program's own; the course is bound (CodCurso).
    LocalizaNomeAreaConhecimento = localiza::CriaPesquisa(
        base, janela, "LocalizaNomeAreaConhecimento", "Selecione a Área de Conhecimento",
        {QStringLiteral("SELECT AC.NomeAreaConhecimento, AC.CodAreaConhecimento"),
         QStringLiteral("FROM AREACONHECIMENTO AC, PROGRAMAPG PPG, CURSOPG C"),
         QStringLiteral("WHERE C.CodCurso = :CodCurso AND C.CodPrograma = "
                        "PPG.CodPrograma AND (PPG.CodAreaConhecimento IS NULL OR "
                        "PPG.CodAreaConhecimento <> AC.CodAreaConhecimento)"),
         QStringLiteral("ORDER BY AC.NomeAreaConhecimento")},
        {Campo("NomeAreaConhecimento", "Área de Conhecimento")
             .tipo("VARCHAR(85)")
             .largura(400)
             .sql("AC.NomeAreaConhecimento")
             .visivel()
             .consulta(),
         Campo("CodAreaConhecimento")
             .tipo("VARCHAR(8)")
             .largura(90)
             .sql("AC.CodAreaConhecimento")
             .visivel()
             .consulta()});
}

// Defined here rather than in the header because the unique_ptr members need the complete
// TLocalizaBDDialog type to delete it, and the header only declares that class.
TAreasCurso::~TAreasCurso() = default;

void TAreasCurso::NovaArea()
{
    // Program and area together identify a concentration area, so they are reset together. The 0
    // in m_codAreaEscolhida is what ConsisteAreaConcentracao takes as nothing chosen.
    m_codProgramaArea = 0;
    m_codAreaEscolhida = 0;
}

void TAreasCurso::EscolheAreaConcentracaoNaLista(qlonglong codProgramaCurso, qlonglong codCurso)
{
    // The area is part of the key of a course area, so it can be picked only while the row is new.
    if (m_dados.QueryConcentracaoCurso.state() != db::DataSetState::Insert)
        return;
    localiza::TLocalizaBDDialog& d = *LocalizaNomeAreaConcentracao;
    d.TxtInicialDePesquisa.clear();
    localiza::ParametrosPesquisa(d, {{QStringLiteral("CodPrograma"), codProgramaCurso}});
    // The callback captures codCurso by reference, so it may run only while this call is still
    // active.
    d.Escolhe([&](db::DataSet& q) {
        EscolheAreaConcentracao(q.field(QStringLiteral("CodPrograma")).asInteger(),
                                q.field(QStringLiteral("CodAreaConcentracao")).asInteger(),
                                q.field(QStringLiteral("NomeAreaConcentracao")).asString(),
                                codCurso);
    });
}

void TAreasCurso::EscolheAreaConhecimentoNaLista(qlonglong codCurso)
{
    localiza::TLocalizaBDDialog& d = *LocalizaNomeAreaConhecimento;
    d.TxtInicialDePesquisa.clear();
    localiza::ParametrosPesquisa(d, {{QStringLiteral("CodCurso"), codCurso}});
    // A cancelled search keeps the area chosen before.
    d.Escolhe([&](db::DataSet& q) {
        EscolheAreaConhecimento(q.field(QStringLiteral("CodAreaConhecimento")).asString(),
                                q.field(QStringLiteral("NomeAreaConhecimento")).asString());
    });
}

bool TAreasCurso::EscolheAreaConcentracao(qlonglong codPrograma, qlonglong codArea,
                                          const QString& nome, qlonglong codCurso)
{
    db::QueryDataSet& q = m_dados.QueryConcentracaoCurso;
    // Tested again because this method is public and can be reached without the list.
    if (q.state() != db::DataSetState::Insert)
        return false;
    // Course, program and area form the key of CONCENTRACAOCURSO, so one stored match already
    // makes the choice a duplicate.
    const bool existente =
        db::selectValue(m_dados.database(),
                        QStringLiteral("SELECT COUNT(*) FROM CONCENTRACAOCURSO WHERE CodPrograma "
                                       "= :P AND CodAreaConcentracao = :A AND CodCurso = :C"),
                        {{QStringLiteral("P"), codPrograma},
                         {QStringLiteral("A"), codArea},
                         {QStringLiteral("C"), codCurso}})
            .toInt() > 0;
    if (existente) {
        // A refusal also drops an earlier valid choice. After picking area 5 and then area 7,
        // which the course already has, the name is empty and both codes are 0, so
        // ConsisteAreaConcentracao refuses the row until another area is picked.
        q.field(QStringLiteral("NomeAreaConcentracao")).setValue(QVariant());
        m_codAreaEscolhida = 0;
        m_codProgramaArea = 0;
        msg().information(u8("Área de Concentração já existente!"));
        return false;
    }
    // The program area as stored now, its name and CAPES code, which the
    // save writes back to it, compared as read: texts by their bytes.
    if (!m_dados.EscolheAreaPrograma(codPrograma, codArea)) {
        // Gone since it was listed: shown as listed, the save refuses it.
        q.field(QStringLiteral("NomeAreaConcentracao")).setValue(nome);
        q.field(QStringLiteral("CodCAPES")).clear();
    }
    // Set even when the program area is gone. The choice then passes the check for an empty area,
    // and the refusal comes later from TDadosCurso::areaEscolhida.
    m_codAreaEscolhida = codArea;
    m_codProgramaArea = codPrograma;
    return true;
}

void TAreasCurso::EscolheAreaConhecimento(const QString& codigo, const QString& nome)
{
    // Code and name are replaced together so that the two accessors describe the same area.
    m_codAreaConhecimento = codigo;
    m_nomeAreaConhecimento = nome;
}

bool TAreasCurso::ConsisteAreaConcentracao(db::DataSet& area, QWidget*& controle) const
{
    // The control to focus is set only on a refusal; when the check passes, the caller's pointer
    // is left as it was.
    const auto recusa = [&](QWidget* w, const QString& texto) {
        controle = w;
        msg().plain(texto);
        return false;
    };
    // An existing row already has its area in its key, so only a new row is asked for one.
    if (area.state() == db::DataSetState::Insert && m_codAreaEscolhida == 0)
        return recusa(m_controles.areaConcentracao,
                      u8("Área de Concentração deve ser preenchido."));
    if (area.field(QStringLiteral("DataInicio")).isNull())
        return recusa(m_controles.dataInicio, u8("Data de Início é campo obrigatório!"));
    return true;
}

bool TAreasCurso::ConsisteAreaAfim(db::DataSet& area) const
{
    // Trimmed first, so a code made of blanks counts as missing. Existing rows are accepted
    // without this check.
    if (area.state() == db::DataSetState::Insert &&
        area.field(QStringLiteral("CodAreaConhecimento")).asString().trimmed().isEmpty()) {
        msg().plain(u8("Área de Conhecimento deve ser preenchido."));
        return false;
    }
    return true;
}

} // namespace cursos
