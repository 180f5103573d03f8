/*
 * Builds the pickers for the period and class of an enrolment and copies chosen rows into the
 * enrolment row. The pickers are returned with :Atividade and, for classes, :Periodo still to be
 * bound by the caller. A choice goes from activity to period to class, and the Aplica functions
 * clear whatever hung on an earlier value that has changed, so the row does not keep a class of
 * another period.
 */
#include "alunos/pesquisasturma.h"

#include "components/localiza/pesquisa.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace alunos::turma {

namespace {

// The row's field names. Apart from kPeriodo, they are also read from the chosen row, so a select
// alias and its constant must change together.
const QString kAtividade = QStringLiteral("CodAtividadeEnsino");
const QString kPeriodo = QStringLiteral("PeriodoLetivoValidade");
const QString kPeriodoExtenso = QStringLiteral("PeriodoExtenso");
const QString kTurma = QStringLiteral("CodTurma");
const QString kNrSeqTurma = QStringLiteral("NrSeqTurma");

} // namespace

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPeriodo(const QSqlDatabase& database,
                                                             QObject* dono, const char* nome,
                                                             const QString& condicao)
{
    using localiza::Campo;
    // Year and order make the shown text: 2024 and 1 give "2024/1". Two parts of up to 4
    // characters and the slash explain the VARCHAR(9) below. The select list and the field's sql
    // share this expression so that they cannot drift apart.
    const QString ano = QStringLiteral("CAST(P.AnoPeriodo AS VARCHAR(4)) || '/' || "
                                       "CAST(P.OrdemPeriodo AS VARCHAR(4))");
    // The join yields a row per class, and distinct folds them: three classes in one period give
    // one line. CodPeriodoLetivo has to stay in the select list, both for the ordering of a
    // distinct query and because AplicaPeriodo reads it. The left join keeps periods without a
    // type.
    return localiza::CriaPesquisa(
        database, dono, nome, "Selecione o Período Letivo",
        {QStringLiteral("select distinct %1 as PeriodoExtenso, TP.DenominacaoTipoPeriodo, "
                        "P.CodPeriodoLetivo")
             .arg(ano),
         QStringLiteral("from HISTORICOTURMA T join PERIODOLETIVO P on P.CodPeriodoLetivo = "
                        "T.PeriodoLetivoValidade left join TIPOPERIODO TP on TP.CodTipoPeriodo = "
                        "P.CodTipoPeriodo"),
         QStringLiteral("where T.CodAtividadeEnsino = :Atividade") +
             (condicao.isEmpty() ? QString() : QLatin1Char(' ') + condicao),
         QStringLiteral("order by P.CodPeriodoLetivo desc")},
        {Campo("PeriodoExtenso", "Período Letivo")
             .tipo("VARCHAR(9)")
             .largura(90)
             .sql(ano)
             .visivel()
             .consulta()
             .atual(),
         Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(72)")
             .largura(200)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("P.CodPeriodoLetivo")});
}

std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaTurma(const QSqlDatabase& database, QObject* dono, const char* nome, bool subtitulo)
{
    using localiza::Campo;
    localiza::TCamposDeConsulta campos{
        Campo("CodTurma", "Turma")
            .tipo("VARCHAR(2)")
            .largura(50)
            .sql("T.CodTurma")
            .visivel()
            .consulta()
            .atual(),
        Campo("NrSeqTurma", "Nr.").tipo("INTEGER").largura(40).sql("T.NrSeqTurma").visivel()};
    // The same flag adds SubTitulo to the field list here and to the select list below; the two
    // must agree, or the grid would declare a column that the query does not return.
    if (subtitulo)
        campos.AdicionaCampo(Campo("SubTitulo", "Subtítulo")
                                 .tipo("VARCHAR(72)")
                                 .largura(250)
                                 .sql("T.SubTitulo")
                                 .visivel());
    return localiza::CriaPesquisa(
        database, dono, nome, "Selecione a Turma",
        {subtitulo ? QStringLiteral("select T.CodTurma, T.NrSeqTurma, T.SubTitulo")
                   : QStringLiteral("select T.CodTurma, T.NrSeqTurma"),
         QStringLiteral("from HISTORICOTURMA T"),
         QStringLiteral("where T.CodAtividadeEnsino = :Atividade and "
                        "T.PeriodoLetivoValidade = :Periodo"),
         QStringLiteral("order by T.CodTurma, T.NrSeqTurma")},
        campos);
}

void AplicaAtividade(db::DataSet& matricula, db::DataSet& escolha)
{
    // Compared before the loop overwrites CodAtividadeEnsino; afterwards both sides would be equal
    // and nothing would be cleared. Choosing the same activity again keeps its period and class.
    const bool outra = matricula.field(kAtividade).value() != escolha.field(kAtividade).value();
    for (const char* c : {"NomeAtividadeEnsino", "CodAtividadeEnsino", "SiglaAtividadeEnsino"})
        matricula.field(QString::fromLatin1(c))
            .setValue(escolha.field(QString::fromLatin1(c)).value());
    // Another activity has other periods and classes.
    if (outra)
        for (const QString& c : {kPeriodo, kPeriodoExtenso, kTurma, kNrSeqTurma})
            matricula.field(c).clear();
}

void AplicaPeriodo(db::DataSet& matricula, db::DataSet& escolha)
{
    const QVariant periodo = escolha.field(QStringLiteral("CodPeriodoLetivo")).value();
    // Must run before the new period is written. With period 10 in the row, choosing 10 keeps the
    // class, while choosing 11 clears both its code and its number.
    if (matricula.field(kPeriodo).value() != periodo) {
        matricula.field(kTurma).clear();
        matricula.field(kNrSeqTurma).clear();
    }
    matricula.field(kPeriodoExtenso).setValue(escolha.field(kPeriodoExtenso).value());
    matricula.field(kPeriodo).setValue(periodo);
}

void AplicaTurma(db::DataSet& matricula, db::DataSet& escolha)
{
    // Code and number are written together, since the picker lists classes by the pair. No other
    // field here hangs on the class, so nothing is cleared.
    matricula.field(kTurma).setValue(escolha.field(kTurma).value());
    matricula.field(kNrSeqTurma).setValue(escolha.field(kNrSeqTurma).value());
}

void PreparaConceitoEFrequencia(QComboBox* conceito, QLineEdit* frequencia)
{
    // addItems appends, so a second call on the same combo box would list each grade twice.
    conceito->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                        QStringLiteral("D"), QStringLiteral("FF"), QStringLiteral("NI")});
    // The pattern limits the characters, not the form or range: "87,5" passes, and so does an
    // empty text. The validator is a child of the line edit because setValidator does not take
    // ownership.
    frequencia->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), frequencia));
}

} // namespace alunos::turma
