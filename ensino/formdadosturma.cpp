/*
 * Shows one class offering read only, filled in by three calls that each look up their part and
 * store the key for the later ones. The activity and period calls fill their own boxes;
 * DefineTurma then uses both stored keys, with the class code, for the timetable, the vacancies
 * and the level. Called earlier, it would query with keys of zero or of the previous offering.
 * Keys that match no row leave the boxes blank.
 */
#include "ensino/formdadosturma.h"

#include "ensino/registroturma.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/widgets.h"
#include "ui_formdadosturma.h"

#include <QPushButton>

namespace ensino {

namespace {

db::FieldDef colunaHorario(const char* nome, const char* rotulo, int largura)
{
    db::FieldDef f;
    f.name = QLatin1String(nome);
    f.displayLabel = QString::fromUtf8(rotulo);
    f.displayWidth = largura;
    return f;
}

// Keeps a null blank, whatever text the variant would convert to.
QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Splits the number by hundreds and pads both halves to two digits: 905 gives 905 / 100 = 9 and
// 905 % 100 = 5, shown as 09:05h. Midnight, 0, is 00:00h, while a null stays blank.
QString TextoHora(const QVariant& hhmm)
{
    if (hhmm.isNull())
        return {};
    const int v = hhmm.toInt();
    return QStringLiteral("%1:%2h")
        .arg(v / 100, 2, 10, QLatin1Char('0'))
        .arg(v % 100, 2, 10, QLatin1Char('0'));
}

TFormDadosTurma::TFormDadosTurma(const frame::Contexto& contexto, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFormDadosTurma>()), QueryHorario(contexto.db),
      m_db(contexto.db)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormDadosTurma"));
    // Closing deletes the window, so it has to be created with new, and a pointer an opener keeps
    // is dangling after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The slots of the class code valid in the offering's period, whichever
    // of the code's rows they belong to.
    QueryHorario.setSql(
        QStringLiteral("SELECT D.DenominacaoDiaSemana, H.HoraInicio, H.HoraFim, H.SemanaInicial, "
                       "H.SemanaFinal, C.DenominacaoCampus, E.DenominacaoEspacoFisico "
                       "FROM HORARIOTURMA H JOIN DIASEMANA D ON D.DiaSemana = H.DiaSemana "
                       "LEFT JOIN ADMINI.ESPACOFISICO E ON E.CodEspacoFisico = H.CodEspacoFisico "
                       "LEFT JOIN ADMINI.CAMPUS C ON C.Campus = E.Campus "
                       "WHERE H.CodAtividadeEnsino = :CodAtividadeEnsino "
                       "AND H.CodTurma = :CodTurma AND ") +
        CondicaoHorarioDoPeriodo() +
        QStringLiteral(" ORDER BY H.DiaSemana, H.HoraInicio, H.NrSlotTurma"));
    const db::FieldDef colunas[] = {
        colunaHorario("DenominacaoDiaSemana", "Dia da Semana", 16),
        colunaHorario("HoraInicio", "Horário Inicial", 12),
        colunaHorario("HoraFim", "Horário Final", 12),
        colunaHorario("SemanaInicial", "Semana Inicial", 12),
        colunaHorario("SemanaFinal", "Semana Final", 12),
        colunaHorario("DenominacaoCampus", "Campus", 20),
        colunaHorario("DenominacaoEspacoFisico", "Localização", 24),
    };
    for (db::FieldDef f : colunas) {
        // Matches HoraInicio and HoraFim only; the week columns begin with Semana and get no text
        // handler.
        if (f.name.startsWith(QLatin1String("Hora"))) {
            f.type = db::FieldType::Integer;
            f.events.onGetText = [](const db::Field& campo) { return TextoHora(campo.value()); };
        }
        QueryHorario.addField(f);
    }
    auto* fonte = new ui::DataSource(&QueryHorario, this);
    fonte->setObjectName(QStringLiteral("DataSourceHorario"));
    ui->GridHorario->setDataSource(fonte);
    connect(ui->BtFechar, &QPushButton::clicked, this, &QWidget::close);
}

TFormDadosTurma::~TFormDadosTurma()
{
    // Has to run here, while ui and QueryHorario still exist: members are destroyed before the
    // base class deletes the child widgets, and the data source, also a child, points to
    // QueryHorario.
    ui::detachChildren(*this);
}

void TFormDadosTurma::DefineAtividade(const QString& codAtividade)
{
    m_atividade = codAtividade.toLongLong();
    // The inner join means that an activity whose CodOrgao finds no ORGAO row blanks all three
    // boxes, not just the program.
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral("SELECT A.NomeAtividadeEnsino, A.NrCreditosVigente, O.NomeOrgao "
                       "FROM ATIVIDADEENSINO A JOIN ADMINI.ORGAO O ON O.CodOrgao = A.CodOrgao "
                       "WHERE A.CodAtividadeEnsino = :A"),
        {{QStringLiteral("A"), m_atividade}});
    ui->EditNome->setText(r.size() ? r.text(0, QStringLiteral("NomeAtividadeEnsino")) : QString());
    ui->EditPrograma->setText(r.size() ? r.text(0, QStringLiteral("NomeOrgao")) : QString());
    ui->EditCreditos->setText(r.size() ? texto(r.value(0, QStringLiteral("NrCreditosVigente")))
                                       : QString());
}

void TFormDadosTurma::DefinePeriodoLetivo(const QString& codPeriodo)
{
    m_periodo = codPeriodo.toLongLong();
    const db::RowSet r = db::select(m_db,
                                    QStringLiteral("SELECT AnoPeriodo, OrdemPeriodo FROM "
                                                   "PERIODOLETIVO WHERE CodPeriodoLetivo = :P"),
                                    {{QStringLiteral("P"), m_periodo}});
    // Year and order joined by a slash, such as 2024/1.
    ui->EditPeriodoLetivo->setText(
        r.size() ? texto(r.value(0, 0)) + QLatin1Char('/') + texto(r.value(0, 1)) : QString());
}

// NivelDoAluno and CodPessoa have to be set before this call too, since the level is looked up
// here.
void TFormDadosTurma::DefineTurma(const QString& codTurma)
{
    m_turma = codTurma.trimmed();
    ui->EditTurma->setText(m_turma);

    // The parameters are set before either branch below, as both run the query with them.
    QueryHorario.setParam(QStringLiteral("CodAtividadeEnsino"), m_atividade);
    QueryHorario.setParam(QStringLiteral("CodTurma"), m_turma);
    QueryHorario.setParam(QStringLiteral("Periodo"), m_periodo);
    // Read again in place: the grid is laid out once.
    if (QueryHorario.isActive())
        QueryHorario.refresh();
    else
        QueryHorario.open();

    // Several rows of the class code can match the period; the one with the highest NrSeqTurma
    // supplies the vacancies, whereas the timetable is not limited to that row.
    const db::RowSet vagas = db::select(
        m_db,
        QStringLiteral("SELECT H.NrVagasOferecidas, ") + ColunaVagasOcupadas() +
            QStringLiteral(" AS VagasOcupadas FROM HISTORICOTURMA H WHERE "
                           "H.CodAtividadeEnsino = :A AND H.CodTurma = :T AND "
                           "H.PeriodoLetivoValidade = :P ORDER BY H.NrSeqTurma DESC LIMIT 1"),
        {{QStringLiteral("A"), m_atividade},
         {QStringLiteral("T"), m_turma},
         {QStringLiteral("P"), m_periodo}});
    ui->EditVagasOferecidas->setText(vagas.size() ? texto(vagas.value(0, 0)) : QString());
    ui->EditVagasOcupadas->setText(vagas.size() ? texto(vagas.value(0, 1)) : QString());

    const QString n = nivel();
    ui->EditNivel->setText(n);
    // The label is written on both outcomes because the same window can be given another class.
    // The enrolment is searched only when no level was found.
    ui->LabelNivel->setText(n.isEmpty() && alunoEspecial() ? QStringLiteral("Aluno Especial")
                                                           : QStringLiteral("Nivel do Aluno:"));
}

QString TFormDadosTurma::nivel() const
{
    // Follows the person's enrolment in this class to the course and its level. An enrolment
    // without NrSeqAlunoCursoPG fails the first join and gives an empty level, which is what lets
    // DefineTurma go on to alunoEspecial.
    if (NivelDoAluno)
        return db::selectValue(
                   m_db,
                   QStringLiteral("SELECT N.NomeNivelCursoPG FROM HISTORICOMATRICULATURMAPG H "
                                  "JOIN ALUNOCURSOPG A ON A.CodPessoa = H.CodPessoa AND "
                                  "A.NrSeqAlunoCursoPG = H.NrSeqAlunoCursoPG "
                                  "JOIN CURSOPG C ON C.CodCurso = A.CodCurso "
                                  "JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = C.CodNivelCursoPG "
                                  "WHERE H.CodPessoa = :Pessoa AND H.PeriodoLetivoValidade = :P "
                                  "AND H.CodTurma = :T AND H.CodAtividadeEnsino = :A"),
                   {{QStringLiteral("Pessoa"), CodPessoa.toLongLong()},
                    {QStringLiteral("P"), m_periodo},
                    {QStringLiteral("T"), m_turma},
                    {QStringLiteral("A"), m_atividade}})
            .toString();
    // The activity's own level depends on neither the class nor the person.
    return db::selectValue(m_db,
                           QStringLiteral("SELECT N.NomeNivelCursoPG FROM ATIVIDADEENSINO AE "
                                          "JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = "
                                          "AE.CodNivelCursoPG WHERE AE.CodAtividadeEnsino = :A"),
                           {{QStringLiteral("A"), m_atividade}})
        .toString();
}

bool TFormDadosTurma::alunoEspecial() const
{
    // Without a person there is no enrolment to look for.
    if (CodPessoa.trimmed().isEmpty())
        return false;
    // Counts this person's enrolments in the class that carry a NrSeqAlunoDisciplinaPG; one is
    // enough.
    return db::selectValue(m_db,
                           QStringLiteral("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG H "
                                          "WHERE H.CodPessoa = :Pessoa AND "
                                          "H.NrSeqAlunoDisciplinaPG IS NOT NULL AND "
                                          "H.PeriodoLetivoValidade = :P AND H.CodTurma = :T "
                                          "AND H.CodAtividadeEnsino = :A"),
                           {{QStringLiteral("Pessoa"), CodPessoa.toLongLong()},
                            {QStringLiteral("P"), m_periodo},
                            {QStringLiteral("T"), m_turma},
                            {QStringLiteral("A"), m_atividade}})
               .toInt() > 0;
}

} // namespace ensino
