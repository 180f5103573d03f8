/*
 * Decides what a credentialing request may contain: the bonds its date allows, the programs open
 * to the user and whether the typed row can be accepted. ConsisteDadosSolicitacao makes the whole
 * check, stopping at the first failure and calling AtaPreenchida and RecusaPrazoEstadaCurta on its
 * way. The two searches build a dialog and hand its ownership to the caller, who still has to run
 * it; PesquisaVinculo takes its list of bonds from VinculosPermitidos. The functions keep no state
 * between calls, so each answer depends on the arguments and the database.
 */
#include "credenciamento/regrascredenciamento.h"

#include "components/localiza/pesquisa.h"
#include "credenciamento/campos.h"
#include "frame/clausuladireitos.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "platform/util/dateutils.h"

#include <QComboBox>
#include <QLineEdit>

namespace credenciamento {

QString RecusaPrazoEstadaCurta(int vinculo, int escopo, const QDate& inicio, const QDate& fim)
{
    if (vinculo != kVinculoEstadaCurta || escopo != kEscopoEstadaCurta || !inicio.isValid() ||
        !fim.isValid())
        return {};
    // By the inclusive count, 1 to 30 March makes 30 days and passes, while 1 to 31 March makes 31
    // and is refused.
    if (util::DiasEntreDatas(fim, inicio) <= kDiasEstadaCurta)
        return {};
    return QStringLiteral("Início e Fim não podem ter intervalo maior que 30 dias! Verifique.");
}

QString VinculosPermitidos(const QDate& dataSolicitacao, bool externo)
{
    // This comes before the date test, so an external examiner's request gets bond 6 even when it
    // is dated before 2004, where the old list has no 6.
    if (externo)
        return QStringLiteral("(6)");
    // 1 January 2004 already takes the new list and 31 December 2003 still the old one. An invalid
    // QDate compares below every valid date and would silently get the old list, so the caller has
    // to check the date first, as PesquisaVinculo does.
    return dataSolicitacao >= QDate(2004, 1, 1) ? QStringLiteral("(1,4,5,6)")
                                                : QStringLiteral("(1,2,3)");
}

std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaVinculo(const QSqlDatabase& database, QObject* dono, db::DataSet& solicitacao, bool externo)
{
    const QDate dataSolicitacao =
        solicitacao.field(QStringLiteral("DataSolicitacao")).asDateTime().date();
    // The null pointer returned here is the normal answer to a missing date, and the user has
    // already been told; callers must test it before using the dialog.
    if (!dataSolicitacao.isValid()) {
        ui::msg().information(QStringLiteral("Necessário preencher Data de Solicitação antes!"));
        return nullptr;
    }
    const QString codigos = VinculosPermitidos(dataSolicitacao, externo);
    using localiza::Campo;
    // The bond code has a column without visivel(), so the chosen row still carries the code the
    // caller needs. The list joined to the SQL is one of the fixed literals of VinculosPermitidos.
    return localiza::CriaPesquisa(
        database, dono, "LocalizaVinculo", "Selecione Vínculo",
        {QStringLiteral("SELECT CodTipoVinculoCredenciado, DenominacaoVinculoCredenciado, "
                        "DescricaoVinculoCredenciado"),
         QStringLiteral("FROM TIPOVINCULOCREDENCIADO WHERE CodTipoVinculoCredenciado IN ") +
             codigos,
         QStringLiteral("ORDER BY CodTipoVinculoCredenciado")},
        {Campo("DenominacaoVinculoCredenciado", "Vínculo")
             .tipo("VARCHAR(72)")
             .largura(150)
             .visivel()
             .consulta(),
         Campo("DescricaoVinculoCredenciado", "Descrição")
             .tipo("VARCHAR(255)")
             .largura(350)
             .visivel(),
         Campo("CodTipoVinculoCredenciado").tipo("INTEGER").largura(10)});
}

bool AlunoIngressouAte(const QSqlDatabase& database, const QVariant& aluno,
                       const QVariant& nrSeqAluno, const QDate& inicio)
{
    // Finding a row is the whole answer. An entry date equal to inicio passes, and a null student
    // or sequence number equals nothing in SQL, so it gives false.
    return !db::select(database,
                       QStringLiteral("SELECT CodPessoa FROM ALUNOPG WHERE CodPessoa = :Aluno AND "
                                      "NrSeqAlunoCursoPG = :NrSeq AND DataIngresso <= :Inicio"),
                       {{QStringLiteral("Aluno"), aluno},
                        {QStringLiteral("NrSeq"), nrSeqAluno},
                        {QStringLiteral("Inicio"), inicio}})
                .isEmpty();
}

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPrograma(const QSqlDatabase& database,
                                                              QObject* dono,
                                                              const QString& aplicacao,
                                                              bool escopoTotal)
{
    using localiza::Campo;
    // The rights filter is defined for every user and only its Active flag follows escopoTotal, so
    // a user with total scope searches the same list without the restriction.
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione um Programa",
        {QStringLiteral("SELECT O.CodOrgao, O.NomeOrgao, O.SiglaOrgao, O.NomeConsulta"),
         QStringLiteral("FROM ADMINI.ORGAO O JOIN ADMINI.ORGAOQORVA OU ON OU.CodOrgao = "
                        "O.CodOrgao AND OU.TipoOrgao = 11 AND OU.StatusOrgao = 'A' AND "
                        "OU.DataExtincaoOrgao IS NULL"),
         QStringLiteral("ORDER BY O.NomeOrgao")},
        {Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(70).sql("O.SiglaOrgao").visivel(),
         Campo("NomeOrgao", "Nome").tipo("VARCHAR(72)").largura(300).sql("O.NomeOrgao").visivel(),
         localiza::CampoNomeConsulta("Nome", "O.NomeConsulta").atual(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao")});
    definicao.Opcoes |= localiza::olFecharSeUnicoRegistroOuVazio;
    // A unit appears once however many of the user's rights name it; the
    // application code is the window's own, never typed.
    definicao.Filtros = {{.NomeFiltro = QStringLiteral("DireitosOrgao"),
                          .SQLFiltro = frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                                                   frame::aplicacaoSql(aplicacao)),
                          .Active = !escopoTotal,
                          .Visible = false}};
    return localiza::CriaPesquisa(database, dono, "LocalizaPrograma", definicao);
}

bool AtaPreenchida(const QString& numero, const QWidget* caixa, const QString& carregada)
{
    // This must come before the shape test, which would refuse a stored "Ata 5/2009" at its
    // letter. The emptiness test on carregada matters too: without it a blank number would equal a
    // blank loaded one and pass.
    if (!carregada.isEmpty() && numero == carregada)
        return true;
    if (numero.trimmed().isEmpty())
        return false;
    // The value drops the places left blank wherever they are ("_5__/____"
    // reads "5/"): the first place is judged as the box shows it.
    const auto* edit = qobject_cast<const QLineEdit*>(caixa);
    // When caixa is null or is not a QLineEdit there are no blank places to look at, and the value
    // itself is judged: "05/" passes and "/2012" fails at its slash.
    const QString mostrado = edit ? edit->displayText() : numero;
    return !mostrado.isEmpty() && mostrado.at(0).isDigit();
}

// controle and mensagem are written only on a refusal, so they mean nothing after true. The nome,
// programa and vinculo controls are dereferenced and must exist.
bool ConsisteDadosSolicitacao(db::DataSet& q, const ControlesSolicitacao& c, bool ordemAntesPrazo,
                              QWidget*& controle, QString& mensagem)
{
    const auto recusa = [&](QWidget* w, const QString& texto) {
        controle = w;
        mensagem = texto;
        return false;
    };
    if (c.nome->text().trimmed().isEmpty())
        return recusa(c.nome, falta("Nome"));
    // Text in the box is not enough: a name that was never resolved to a record leaves both codes
    // null. Either code alone satisfies the check.
    if (q.field(QStringLiteral("CodPessoa")).isNull() &&
        q.field(QStringLiteral("CodExaminadorExterno")).isNull())
        return recusa(
            c.nome,
            QStringLiteral("Código Pessoa não encontrado! Preencha o campo 'Nome' novamente."));
    if (c.programa->text().trimmed().isEmpty())
        return recusa(c.programa, falta("Programa"));
    if (c.dataSolicitacao && q.field(QStringLiteral("DataSolicitacao")).isNull())
        return recusa(c.dataSolicitacao, falta("Data de Solicitação"));
    const db::Field ata = q.field(kAta);
    // oldValue is the number the row was read with, which lets an untouched one through; a null
    // old value becomes an empty string and gives no exemption.
    if (!AtaPreenchida(ata.asString(), c.ata, ata.oldValue().toString()))
        return recusa(c.ata, falta("Número da Ata da Comissão"));
    if (q.field(QStringLiteral("DataParecer")).isNull())
        return recusa(c.dataAta, falta("Data da Ata"));
    if (c.vinculo->text().trimmed().isEmpty())
        return recusa(c.vinculo, falta("Vínculo com Programa"));
    auto* combo = qobject_cast<QComboBox*>(c.escopo);
    // A control that is not a combo box is treated as an unfilled scope, so the check refuses
    // instead of passing unseen.
    if (!combo || combo->currentIndex() < 0 || combo->currentText().isEmpty())
        return recusa(c.escopo, falta("Escopo"));
    if (q.field(QStringLiteral("DataInicio")).isNull())
        return recusa(c.inicio, falta("Início"));
    if (q.field(QStringLiteral("DataFim")).isNull())
        return recusa(c.fim, falta("Fim"));
    // Only the calendar days are compared; a time of day left in either field cannot change the
    // result.
    const QDate inicio = q.field(QStringLiteral("DataInicio")).asDateTime().date();
    const QDate fim = q.field(QStringLiteral("DataFim")).asDateTime().date();
    const QString antes = QStringLiteral("Início deve ser anterior a Fim de Credenciamento! "
                                         "Verifique.");
    // The flag only decides which message wins when the order and the five-year limit both fail.
    // With either value an end before the start is refused, and equal dates pass.
    if (ordemAntesPrazo && fim < inicio)
        return recusa(c.inicio, antes);
    if (util::DiferencaEntreDatas(inicio, fim).anos > 5)
        return recusa(c.fim, QStringLiteral("Credenciamento não pode ter prazo maior que 5 anos!"));
    if (!ordemAntesPrazo && fim < inicio)
        return recusa(c.inicio, antes);
    const int vinculo = int(q.field(QStringLiteral("CodTipoVinculoCredenciado")).asInteger());
    const int escopo = int(q.field(QStringLiteral("EscopoCredenciamento")).asInteger());
    // Both dates are known to be present and in order here, so an empty answer means the
    // short-stay rule itself is met or does not apply.
    const QString estadaCurta = RecusaPrazoEstadaCurta(vinculo, escopo, inicio, fim);
    if (!estadaCurta.isEmpty())
        return recusa(c.fim, estadaCurta);
    // The teaching scope is the collaborators'.
    if (escopo == 1 && vinculo != 4)
        return recusa(
            c.vinculo,
            QStringLiteral("Se Escopo é Ensino, Vínculo com o Programa deve ser Colaborador!"));
    return true;
}

} // namespace credenciamento
