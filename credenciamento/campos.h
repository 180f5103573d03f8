#pragma once

#include "platform/db/field.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace credenciamento {

// Column names the windows of this folder share: the request's key, person,
// program, bond and scope, its history row's date, period, proposal and
// minutes, and the number of an attachment.
inline const QString kCodigo = QStringLiteral("CodSolCredenciamento");
inline const QString kPessoa = QStringLiteral("CodPessoa");
inline const QString kNomePessoa = QStringLiteral("NomePessoa");
inline const QString kOrgao = QStringLiteral("CodOrgao");
inline const QString kNomeOrgao = QStringLiteral("NomeOrgao");
inline const QString kVinculo = QStringLiteral("CodTipoVinculoCredenciado");
inline const QString kNomeVinculo = QStringLiteral("DenominacaoVinculoCredenciado");
inline const QString kEscopo = QStringLiteral("EscopoCredenciamento");
inline const QString kNrSeqAluno = QStringLiteral("NrSeqAlunoCursoPG");
inline const QString kDataSolicitacao = QStringLiteral("DataSolicitacao");
inline const QString kInicio = QStringLiteral("DataInicio");
inline const QString kFim = QStringLiteral("DataFim");
inline const QString kProposta = QStringLiteral("PropostaAtuacao");
inline const QString kAta = QStringLiteral("IdentificacaoDocumento");
inline const QString kDataAta = QStringLiteral("DataEmissao");
inline const QString kNrSeq = QStringLiteral("NrSeq");

// Bond of a person from outside the university, the only scope it may take,
// the teaching scope and the committee minutes' legal-instrument type.
inline constexpr int kVinculoNaoDocente = 6;
inline constexpr int kEscopoNaoDocente = 7;
inline constexpr int kEscopoEnsino = 1;
inline constexpr int kTipoAtaComissao = 16;

// The day at midnight, as the date columns hold it.
inline QDateTime meiaNoite(const QDate& dia)
{
    return QDateTime(dia, QTime(0, 0));
}

// A column of a list this folder builds in code: shown when it has a label.
inline db::FieldDef campo(const QString& nome, db::FieldType tipo, const QString& rotulo = {})
{
    db::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.displayLabel = rotulo;
    f.visible = !rotulo.isEmpty();
    return f;
}

// A text column of `tamanho` characters, and a date shown as dd/mm/yyyy.
inline db::FieldDef campoTexto(const QString& nome, int tamanho)
{
    db::FieldDef f = campo(nome, db::FieldType::String);
    f.size = tamanho;
    return f;
}

// The committee minutes' number, typed through its mask (a Qt mask: 0 a
// digit that may be left out, 9 one that must be typed). A new request's
// minutes take any digits on either side of the slash; those of an
// alteration or a correction four digits before it.
inline const QString kMascaraAta = QStringLiteral("00/0000;_");
inline const QString kMascaraAtaRevista = QStringLiteral("9999/0000;_");

inline db::FieldDef campoAta(const QString& nome, const QString& mascara = kMascaraAta)
{
    db::FieldDef f = campoTexto(nome, 25);
    f.editMask = mascara;
    return f;
}

inline db::FieldDef campoData(const QString& nome)
{
    db::FieldDef f = campo(nome, db::FieldType::DateTime);
    f.displayFormat = QStringLiteral("dd/mm/yyyy");
    return f;
}

// The refusal of a required field left empty.
inline QString falta(const char* nome)
{
    return QStringLiteral("Campo '%1' deve ser preenchido! Verifique.")
        .arg(QString::fromUtf8(nome));
}

// The display text of a credentialing's scope for a row aliased `x` holding
// the scope's object columns (CodPessoaAlunoPG, NrSeqAlunoCursoPG, CodCurso,
// CodAtividadeEnsino, CodGrupoNivelCredenciado) and the scope code in
// `colunaEscopo`: the scope's name, then " - " and the student with the level
// of the student's course, the course, the activity or the level group.
// JuncoesEscopo gives the joins the text reads (aliases EC, PAE, ACE, CAE,
// NAE, CE, AEE, GE).
inline QString JuncoesEscopo(const QString& x, const QString& colunaEscopo)
{
    return QStringLiteral(
               " LEFT JOIN ESCOPOCREDENCIAMENTO EC ON EC.CodEscopoCredenc = %1.%2"
               " LEFT JOIN ADMINI.v_PESSOA PAE ON PAE.CodPessoa = %1.CodPessoaAlunoPG"
               " LEFT JOIN ALUNOCURSOPG ACE ON ACE.CodPessoa = %1.CodPessoaAlunoPG AND "
               "ACE.NrSeqAlunoCursoPG = %1.NrSeqAlunoCursoPG"
               " LEFT JOIN CURSOPG CAE ON CAE.CodCurso = ACE.CodCurso"
               " LEFT JOIN NIVELCURSOPG NAE ON NAE.CodNivelCursoPG = CAE.CodNivelCursoPG"
               " LEFT JOIN CURSOQORVA CE ON CE.CodCurso = %1.CodCurso"
               " LEFT JOIN ATIVIDADEENSINO AEE ON AEE.CodAtividadeEnsino = %1.CodAtividadeEnsino"
               " LEFT JOIN GRUPONIVELCREDENCIADO GE ON GE.CodGrupoNivelCredenciado = "
               "%1.CodGrupoNivelCredenciado ")
        .arg(x, colunaEscopo);
}

inline QString SqlEscopoTexto(const QString& x)
{
    return QStringLiteral(
               "CASE WHEN %1.CodPessoaAlunoPG IS NOT NULL THEN EC.DenominacaEscopoCredenc || "
               "' - ' || COALESCE(PAE.NomePessoa, '') || ' - ' || "
               "COALESCE(NAE.NomeNivelCursoPG, '') "
               "WHEN %1.CodCurso IS NOT NULL THEN EC.DenominacaEscopoCredenc || ' - ' || "
               "COALESCE(CE.NomeCurso, '') "
               "WHEN %1.CodAtividadeEnsino IS NOT NULL THEN EC.DenominacaEscopoCredenc || "
               "' - ' || COALESCE(AEE.NomeAtividadeEnsino, '') "
               "WHEN %1.CodGrupoNivelCredenciado IS NOT NULL THEN EC.DenominacaEscopoCredenc "
               "|| ' - ' || COALESCE(GE.DenominacaoGrupoNivelCredencia, '') "
               "ELSE EC.DenominacaEscopoCredenc END")
        .arg(x);
}

// The fifteen columns of SOLICITACAOCREDENCIAMENTO, written by the inserts
// of a new request.
inline const QStringList& ColunasSolicitacao()
{
    static const QStringList c = {QStringLiteral("CodPessoa"),
                                  QStringLiteral("CodSolCredenciamento"),
                                  QStringLiteral("SolCredenciamentoOrigem"),
                                  QStringLiteral("CodGrupoNivelCredenciado"),
                                  QStringLiteral("CodOrgao"),
                                  QStringLiteral("CodTipoVinculoCredenciado"),
                                  QStringLiteral("CodPessoaAlunoPG"),
                                  QStringLiteral("CodCurso"),
                                  QStringLiteral("EscopoCredenciamento"),
                                  QStringLiteral("CodAtividadeEnsino"),
                                  QStringLiteral("NrSeqColaborador"),
                                  QStringLiteral("DataUltimaAtu"),
                                  QStringLiteral("UsuarioUltimaAtu"),
                                  QStringLiteral("NrSeqAlunoCursoPG"),
                                  QStringLiteral("CodExaminadorExterno")};
    return c;
}

} // namespace credenciamento
