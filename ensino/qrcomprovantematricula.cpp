/*
 * Builds and fills two printed enrolment receipts, one for students of a course and one for
 * students taking single classes, on a common base. The base lays out a band per class, followed
 * by its remark, teachers and timetable, and adds up the credits as the classes print. Each
 * derived constructor supplies the SQL and the title and closing bands; the Define methods then
 * run the queries and write into controls found by name. The student must be defined before the
 * period, and for the course receipt the program goes between them, since each step uses keys
 * stored by the one before. Much of the text is computed while printing, so the stored result sets
 * and open queries must last until then.
 */
#include "ensino/qrcomprovantematricula.h"

#include "ensino/eventos.h"
#include "ensino/registromatricula.h"
#include "ensino/registroturma.h"
#include "frame/biblioteca.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "platform/ui/messages.h"
#include "platform/util/dateutils.h"

namespace ensino {

namespace {

// Turns design pixels into the millimetres used for the bands: 35 pixels are about 9.3 mm, 72 are
// 19.05 mm.
constexpr double kPixelMm = 25.4 / 96.0; // one screen pixel of the design

frame::Instituicao& instituicao()
{
    // Created on first use and shared by both receipts, so it does not depend on the start-up
    // order of other static objects.
    static frame::Instituicao i;
    return i;
}

QString hora(const db::Field& f)
{
    // Times are stored as the number hhmm: 830 gives 8 and 30, printed "08:30", and 5 gives
    // "00:05".
    const qlonglong hhmm = f.asInteger();
    return QStringLiteral("%1:%2")
        .arg(hhmm / 100, 2, 10, QLatin1Char('0'))
        .arg(hhmm % 100, 2, 10, QLatin1Char('0'));
}

QString data(const QVariant& v)
{
    // A null or invalid date gives an empty string, and a date with a time loses the time.
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// A band of the end of the receipt: when it has nothing to say it takes no
// room, and the bands after it still print.
void encolheSemConteudo(report::Band& banda, bool mostra, double altura)
{
    // The height and the visibility are set in both directions, so a band emptied in one run gets
    // its room back when a later run has content.
    banda.height = mostra ? altura : 0;
    for (report::Control& c : banda.controls)
        c.visible = mostra;
}

QString linhas(const db::RowSet& rs, const std::function<QString(int)>& linha)
{
    // The callback receives the row number and reads the set itself. An empty set gives an empty
    // string, and no line break follows the last line.
    QStringList out;
    for (int i = 0; i < rs.size(); ++i)
        out << linha(i);
    return out.join(QLatin1Char('\n'));
}

const QString kSemMatricula = QStringLiteral("Aluno não esta matriculado neste período!");

} // namespace

void DefineInstituicao(const frame::Instituicao& i)
{
    // Replaces the data for receipts that already exist too, because the footer reads the city
    // when it prints and not when the report is built.
    instituicao() = i;
}

// Lays out what the two receipts share. Only the timetable's SQL is set here; a derived class must
// give QueryTurmas, QueryDocentes and QueryObservacao theirs before the classes are opened.
// Control and band names are a contract, as derived classes look them up to fill, hide or replace
// them.
TQRComprovanteBase::TQRComprovanteBase(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), m_db(database), QueryTurmas(database),
      QueryObservacao(database), QueryDocentes(database), QueryHorarios(database)
{
    MostraTotalPaginas = true;
    firstPageHeader = true;
    // The class query drives the report: one detail band per row, with the subdetails hanging from
    // the current row.
    dataSet = &QueryTurmas;
    // The slots of the class valid in the period.
    QueryHorarios.setSql(
        QStringLiteral(
            "select DS.DenominacaoDiaSemana, E.DenominacaoEspacoFisico, H.HoraInicio, H.HoraFim, "
            "H.SemanaInicial, H.SemanaFinal from HORARIOTURMA H left join DIASEMANA DS on "
            "DS.DiaSemana = H.DiaSemana left join ADMINI.ESPACOFISICO E on E.CodEspacoFisico = "
            "H.CodEspacoFisico where H.CodAtividadeEnsino = :CodAtividadeEnsino and H.CodTurma = "
            ":CodTurma and H.NrSeqTurma = :NrSeqTurma and ") +
        CondicaoHorarioDoPeriodo() + QStringLiteral(" order by H.DiaSemana, H.HoraInicio"));
    const double w = printableWidth();

    // The class-calendar line under the title.
    report::Band& cab = *pageHeader;
    // Only the place is prepared here. The course receipt writes the class dates into this label
    // and moves it once it knows whether there is a calendar.
    cab.add(report::label(QStringLiteral("QRLabelSubTitulo"))
                .at(control(QStringLiteral("LTitulo"))->rect.left(), cab.height - 2)
                .points(9));

    // Two text lines per class, at 1 and 6 mm. The expressions read the current row of
    // QueryTurmas, so each class query must return the columns used by the controls it leaves
    // visible.
    detail = report::band(
        QStringLiteral("DetailBandTurma"), report::BandKind::Detail, 11,
        {report::label(QStringLiteral("QRLabelCodigo"), QStringLiteral("Código:")).at(0, 1).bold(),
         report::dataField(QStringLiteral("QRDBTextSigla"), QStringLiteral("SiglaAtividadeEnsino"))
             .at(15, 1, 30),
         report::label(QStringLiteral("QRLabelAtividade"), QStringLiteral("Atividade:"))
             .at(47, 1)
             .bold(),
         report::expression(
             QStringLiteral("QRExprAtividade"),
             [this] {
                 // A class with a subtitle prints as "name - subtitle"; without one the dash is
                 // left out too.
                 const QString sub = QueryTurmas.field(QStringLiteral("SubTitulo")).asString();
                 const QString nome =
                     QueryTurmas.field(QStringLiteral("NomeAtividadeEnsino")).asString();
                 return sub.isEmpty() ? nome : nome + QStringLiteral(" - ") + sub;
             })
             .at(65, 1, w - 65),
         report::label(QStringLiteral("QRLabelTurma"), QStringLiteral("Turma:")).at(0, 6).bold(),
         report::dataField(QStringLiteral("QRDBTextTurma"), QStringLiteral("CodTurma"))
             .at(15, 6, 12),
         report::label(QStringLiteral("QRLabelCreditos"), QStringLiteral("Créditos:"))
             .at(30, 6)
             .bold(),
         report::expression(
             QStringLiteral("QRExprCreditos"),
             [this] {
                 return QString::number(
                     QueryTurmas.field(QStringLiteral("NrCreditosVigente")).asInteger());
             })
             .at(47, 6, 10),
         report::label(QStringLiteral("QRLabelPeriodo"), QStringLiteral("Período Letivo:"))
             .at(65, 6)
             .bold(),
         report::expression(QStringLiteral("QRExprPeriodo"), [this] {
             // Year 2024, order 1, a type "X" and the flag "S" give "2024/01 - X - Especial". The
             // order is padded to two digits here, unlike in the report title.
             const db::Field especial =
                 QueryTurmas.field(QStringLiteral("IndicadorPeriodoEspecial"));
             const QString tipo =
                 QueryTurmas.field(QStringLiteral("DenominacaoTipoPeriodo")).asString();
             return QStringLiteral("%1/%2%3%4")
                 .arg(QueryTurmas.field(QStringLiteral("AnoPeriodo")).asInteger())
                 .arg(QueryTurmas.field(QStringLiteral("OrdemPeriodo")).asInteger(), 2, 10,
                      QLatin1Char('0'))
                 .arg(tipo.isEmpty() ? QString() : QStringLiteral(" - ") + tipo)
                 .arg(especial.asString() == QLatin1String("S") ? QStringLiteral(" - Especial")
                                                                : QString());
         }).at(92, 6, w - 92)});
    // A row without an activity name is neither printed nor counted. Credits are added just as the
    // class is about to print, so the total covers the printed classes and is complete only after
    // the last detail.
    detail->beforePrint = [this](report::Band&, bool& imprime) {
        imprime = !QueryTurmas.field(QStringLiteral("NomeAtividadeEnsino")).asString().isEmpty();
        if (imprime)
            creditos();
    };

    auto observacao = report::band(
        QStringLiteral("SubDetailObservacao"), report::BandKind::SubDetail, 5,
        {report::label(QStringLiteral("QRLabelObservacao"), QStringLiteral("Observação:"))
             .at(4, 0.5)
             .bold(),
         report::dataField(QStringLiteral("QRDBTextObservacao"), QStringLiteral("Observacao"))
             .at(28, 0.5, w - 28)});
    observacao->dataSet = &QueryObservacao;
    // A remark made of blanks counts as none, so its label does not print alone.
    observacao->beforePrint = [this](report::Band&, bool& imprime) {
        imprime =
            !QueryObservacao.field(QStringLiteral("Observacao")).asString().trimmed().isEmpty();
    };
    auto docentes = report::band(
        QStringLiteral("SubDetailProfessor"), report::BandKind::SubDetail, 5,
        {report::label(QStringLiteral("QRLabelProfessor"), QStringLiteral("Professor:"))
             .at(4, 0.5)
             .bold(),
         report::expression(QStringLiteral("QRExprProfessor"), [this] {
             // With both dates the line reads "name - Data: 01/03/2024 até 30/06/2024". Without an
             // end it stops after the first date, and without a start the name stands alone, even
             // if there is an end.
             QString t = QueryDocentes.field(QStringLiteral("NomePessoa")).asString();
             if (QueryDocentes.field(QStringLiteral("DataInicio")).isNull())
                 return t;
             t += QStringLiteral(" - Data: ") +
                  data(QueryDocentes.field(QStringLiteral("DataInicio")).value());
             const db::Field fim = QueryDocentes.field(QStringLiteral("DataFim"));
             if (!fim.isNull())
                 t += QStringLiteral(" até ") + data(fim.value());
             return t;
         }).at(28, 0.5, w - 28)});
    docentes->dataSet = &QueryDocentes;
    docentes->beforePrint = [this](report::Band&, bool& imprime) {
        imprime = !QueryDocentes.field(QStringLiteral("NomePessoa")).asString().isEmpty();
    };
    auto horarios = report::band(
        QStringLiteral("SubDetailHorario"), report::BandKind::SubDetail, 5,
        {report::label(QStringLiteral("QRLabelHorario"), QStringLiteral("Horário:"))
             .at(4, 0.5)
             .bold(),
         report::expression(
             QStringLiteral("QRExprHorario"),
             [this] {
                 // The day comes first, then the room if there is one, then the weeks.
                 QString t = QueryHorarios.field(QStringLiteral("DenominacaoDiaSemana")).asString();
                 const QString sala =
                     QueryHorarios.field(QStringLiteral("DenominacaoEspacoFisico")).asString();
                 if (!sala.isEmpty())
                     t += QStringLiteral(" - ") + sala;
                 return t + QStringLiteral(" - Semana Inicial: ") +
                        QueryHorarios.field(QStringLiteral("SemanaInicial")).asString() +
                        QStringLiteral("   Semana Final: ") +
                        QueryHorarios.field(QStringLiteral("SemanaFinal")).asString();
             })
             .at(28, 0.5, w - 60),
         report::expression(QStringLiteral("QRExprHoras"), [this] {
             // The times have their own control at the right edge. The text before it starts at 28
             // and is w - 60 wide, so it ends at w - 32 and leaves 2 mm free.
             return hora(QueryHorarios.field(QStringLiteral("HoraInicio"))) + QStringLiteral("-") +
                    hora(QueryHorarios.field(QStringLiteral("HoraFim")));
         }).at(w - 30, 0.5, 30)});
    horarios->dataSet = &QueryHorarios;
    // A slot without a start time has nothing to show and is skipped.
    horarios->beforePrint = [this](report::Band&, bool& imprime) {
        imprime = !QueryHorarios.field(QStringLiteral("HoraInicio")).isNull();
    };
    // Each class's observation, teachers and timetable follow it.
    const auto porTurma = [this](db::QueryDataSet& q) {
        // Runs when the report moves to another class: the query is closed, bound to the current
        // class and opened again. The names are read at that moment, not while building, because
        // the derived constructors set their SQL after this one has finished. The capture refers
        // to the member query itself, which lives as long as the report.
        return [this, &q] {
            q.close();
            // The queries differ in their parameters, so just those present are bound. The special
            // receipt's remark query, for instance, has neither NrSeqTurma nor Periodo.
            const QStringList nomes = q.paramNames();
            for (const char* campo : {"CodAtividadeEnsino", "CodTurma", "NrSeqTurma"})
                if (nomes.contains(QLatin1String(campo)))
                    q.setParam(QLatin1String(campo),
                               QueryTurmas.field(QLatin1String(campo)).value());
            // The period is the one asked for, taken from m_periodo, since it is not read from the
            // class row.
            if (nomes.contains(QStringLiteral("Periodo")))
                q.setParam(QStringLiteral("Periodo"), m_periodo.toLongLong());
            q.open();
        };
    };
    observacao->masterRow = porTurma(QueryObservacao);
    docentes->masterRow = porTurma(QueryDocentes);
    horarios->masterRow = porTurma(QueryHorarios);
    subDetails = {observacao, docentes, horarios};

    // Today in words, with the university's city.
    report::Band& rodape = *pageFooter;
    rodape.height = 6;
    rodape.add(report::expression(QStringLiteral("QRExprDataExtenso"),
                                  [] {
                                      // Evaluated at print time, so the date is that of the
                                      // printing and the city whatever DefineInstituicao set last.
                                      return util::DataPorExtenso(instituicao().cidade, 2,
                                                                  db::Clock::instance().today());
                                  })
                   .at(0, 1, w)
                   .align(Qt::AlignRight | Qt::AlignTop));

    // A preview followed by a print runs the report twice; without this reset 12 credits would
    // come out as 24 the second time.
    beforeRun = [this] { m_totalCreditos = 0; };
}

TQRComprovanteBase::~TQRComprovanteBase()
{
    QueryHorarios.close();
    QueryDocentes.close();
    QueryObservacao.close();
    QueryTurmas.close();
}

void TQRComprovanteBase::creditos()
{
    // Adds the current row of QueryTurmas, so it must be called once per printed class and never
    // after the query has moved on.
    m_totalCreditos += int(QueryTurmas.field(QStringLiteral("NrCreditosVigente")).asInteger());
}

void TQRComprovanteBase::DefineTituloPeriodo()
{
    // Read from the period table and not from the classes, so the title is right even when the
    // student has none. An unknown period leaves the title without its number.
    const db::RowSet p =
        db::select(m_db,
                   QStringLiteral("select AnoPeriodo, OrdemPeriodo from PERIODOLETIVO where "
                                  "CodPeriodoLetivo = :Periodo"),
                   {{QStringLiteral("Periodo"), m_periodo.toLongLong()}});
    QString texto = QStringLiteral(" Comprovante de Matricula Período Letivo ");
    if (!p.isEmpty())
        texto += QStringLiteral("%1/%2")
                     .arg(p.integer(0, QStringLiteral("AnoPeriodo")))
                     .arg(p.integer(0, QStringLiteral("OrdemPeriodo")));
    DefineTituloRelatorio(texto);
}

void TQRComprovanteBase::AbreClasses()
{
    // Last step of a receipt's period definition. The SQL and any parameter beyond person and
    // period must already be set, and so must m_codPessoa and m_periodo, or the query runs for the
    // wrong keys.
    QueryTurmas.close();
    QueryTurmas.setParam(QStringLiteral("Pessoa"), m_codPessoa.toLongLong());
    QueryTurmas.setParam(QStringLiteral("Periodo"), m_periodo.toLongLong());
    QueryTurmas.open();
    DefineTituloPeriodo();
}

std::shared_ptr<report::Band> TQRComprovanteBase::BandasAluno(const QStringList& linhasCurso,
                                                              const QString& rotuloData,
                                                              const QString& textoData,
                                                              const QString& valorData)
{
    // Takes names of controls, not texts, except for textoData, the printed caption of the date.
    // The labels are filled later through those names.
    const double w = printableWidth();
    auto titulo = report::band(
        QStringLiteral("TitleBandPrograma"), report::BandKind::Title, 11 + 5 * linhasCurso.size(),
        {report::label(QStringLiteral("QRLabelOrgao")).at(0, 1, w).bold(),
         report::label(QStringLiteral("QRLabelPrograma")).at(0, 6, w).bold()});
    for (int i = 0; i < linhasCurso.size(); ++i)
        titulo->add(report::label(linhasCurso.at(i)).at(0, 11 + 5 * i, w));
    titulo->child = report::band(
        QStringLiteral("ChildBandAluno"), report::BandKind::Child, 35 * kPixelMm,
        {report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno:")).at(0, 1).bold(),
         report::label(QStringLiteral("QRLabelNome")).at(15, 1),
         report::label(rotuloData, textoData).at(0, 6).bold(), report::label(valorData).at(28, 6)});
    return titulo;
}

std::shared_ptr<report::Band> TQRComprovanteBase::BandaTotal(const QString& nome,
                                                             report::BandKind tipo, double altura)
{
    // The sum is read when the band prints, so it must be placed after the details, as a summary
    // or as a child of one.
    return report::band(
        nome, tipo, altura,
        {report::label(QStringLiteral("QRLabelTotal"), QStringLiteral("Total de Créditos: "))
             .at(0, 1)
             .bold(),
         report::expression(QStringLiteral("QRExprTotal"), [this] {
             return QString::number(m_totalCreditos);
         }).at(35, 1, 20)});
}

// ---------------------------------------------------------------------------

TQRComprovanteMatricula::TQRComprovanteMatricula(QSqlDatabase database, QObject* parent)
    : TQRComprovanteBase(database, parent)
{
    setObjectName(QStringLiteral("QRComprovanteMatricula"));
    // Teachers are found by class code and period, without the sequence number. One with two spans
    // of dates appears on two lines, in date order.
    QueryDocentes.setSql(QStringLiteral(
        "select P.NomePessoa, D.DataInicio, D.DataFim from DOCENTETURMA D join ADMINI.v_PESSOA "
        "P on P.CodPessoa = D.CodPessoa where D.CodAtividadeEnsino = :CodAtividadeEnsino and "
        "D.CodTurma = :CodTurma and D.PeriodoLetivoValidade = :Periodo order by P.NomePessoa, "
        "D.DataInicio"));
    QueryObservacao.setSql(QStringLiteral(
        "select Observacao from HISTORICOTURMA where CodAtividadeEnsino = :CodAtividadeEnsino "
        "and CodTurma = :CodTurma and NrSeqTurma = :NrSeqTurma and PeriodoLetivoValidade = "
        ":Periodo"));

    // The order of the names fixes the lines: level at 11 mm, area at 16. DefinePrograma relies on
    // the area being last when it cuts the band's height.
    titleBand = BandasAluno({QStringLiteral("QRLabelNivel"), QStringLiteral("QRLabelArea")},
                            QStringLiteral("QRLabelIngresso"), QStringLiteral("Data Ingresso: "),
                            QStringLiteral("QRLabelDataIngresso"));
    // Placed at 11 mm, below the band's normal 9.3 mm, and hidden. DefineAluno shows it and
    // enlarges the band when there is a debt.
    titleBand->child->add(
        report::label(QStringLiteral("QRLabelDebito"),
                      QStringLiteral("Aviso importante: Você está em débito no Sistema de "
                                     "Biblioteca da Qorva. Regularize sua situação."))
            .at(0, 11)
            .bold()
            .visible(false));
    montaFinal();
}

void TQRComprovanteMatricula::montaFinal()
{
    // Builds the end of the receipt as one summary band with a chain of children. The handlers
    // read the member result sets at print time, so here the bands start with height 0 and are
    // sized once their content is known.
    const double w = printableWidth();
    summary = report::band(
        QStringLiteral("SummaryBandEstagio"), report::BandKind::Summary, 0,
        {report::label(QStringLiteral("QRLabelEstagio"), QStringLiteral("Estágio Docência"))
             .at(0, 1)
             .bold(),
         report::memo(QStringLiteral("QRMemoEstagio")).at(4, 6, w - 4, 5).stretch()});
    summary->beforePrint = [this](report::Band& b, bool&) {
        b.control(QStringLiteral("QRMemoEstagio"))->text = linhas(m_estagio, [this](int i) {
            // All three values go into a single arg() call, so a "%1" inside a name is not taken
            // for a placeholder.
            return QStringLiteral("Orientador: %1\nAtividade de Ensino: %2\nTurma: %3")
                .arg(m_estagio.text(i, QStringLiteral("NomeOrientador")),
                     m_estagio.text(i, QStringLiteral("NomeAtividadeEnsino")),
                     m_estagio.text(i, QStringLiteral("CodTurma")));
        });
        // 12 mm hold the heading and the first memo line; the memo stretches for more.
        encolheSemConteudo(b, !m_estagio.isEmpty(), 12);
    };
    auto tese = report::band(QStringLiteral("ChildBandTese"), report::BandKind::Child, 0,
                             {report::memo(QStringLiteral("QRMemoTese")).at(0, 1, w, 5).stretch()});
    tese->beforePrint = [this](report::Band& b, bool&) {
        // The course level chooses the word: 1 prints "Tese: ", 2 and 3 print "Dissertação: ". The
        // level comes from DefinePrograma, which must have run by then.
        const QString rotulo = m_nivelCurso == 1 ? QStringLiteral("Tese: ")
                               : m_nivelCurso >= 2 && m_nivelCurso <= 3
                                   ? QStringLiteral("Dissertação: ")
                                   : QStringLiteral("Dissertação");
        QStringList l;
        for (int i = 0; i < m_tese.size(); ++i) {
            const QString titulo = m_tese.text(i, QStringLiteral("Titulo"));
            // Rows without a title or flagged "S" are dropped. The query already asks for the flag
            // 'N', so this test matters if that condition is ever loosened.
            if (!titulo.isEmpty() &&
                m_tese.text(i, QStringLiteral("IndicadorExclusaoMatriculado")) !=
                    QLatin1String("S"))
                l << rotulo + titulo;
        }
        b.control(QStringLiteral("QRMemoTese"))->text = l.join(QLatin1Char('\n'));
        // The decision rests on the lines kept, not on the rows read, so a set with no usable
        // title takes no room.
        encolheSemConteudo(b, !l.isEmpty(), 7);
    };
    auto orientadores =
        report::band(QStringLiteral("ChildBandOrientadores"), report::BandKind::Child, 0,
                     {report::memo(QStringLiteral("QRMemoOrientadores")).at(0, 1, w, 5).stretch()});
    orientadores->beforePrint = [this](report::Band& b, bool&) {
        // One line per adviser, with the kind of guidance before the name, in the order of the
        // query.
        b.control(QStringLiteral("QRMemoOrientadores"))->text =
            linhas(m_orientadores, [this](int i) {
                return m_orientadores.text(i, QStringLiteral("DenominacaoOrientacao")) +
                       QStringLiteral(": ") +
                       m_orientadores.text(i, QStringLiteral("NomeOrientador"));
            });
        encolheSemConteudo(b, !m_orientadores.isEmpty(), 7);
    };
    auto total = BandaTotal(QStringLiteral("ChildBandTotal"), report::BandKind::Child, 0);
    total->beforePrint = [this](report::Band& b, bool&) {
        // Without credits the total vanishes here, whereas the special receipt prints its total
        // even when it is zero.
        encolheSemConteudo(b, m_totalCreditos > 0, 7);
    };
    // Printing order is teaching practice, thesis, advisers, total. Every link is needed: a band
    // left out of the chain would take the ones below it along.
    orientadores->child = total;
    tese->child = orientadores;
    summary->child = tese;
}

void TQRComprovanteMatricula::DefineAluno(const QString& codPessoa)
{
    // Stored first because DefinePrograma and DefinePeriodoLetivo build their queries on it.
    // NrSeqAlunoCursoPG and AlunoOutroPrograma must be set before this call, as they are read
    // here.
    m_codPessoa = codPessoa;
    m_debito = frame::LibraryDebtCheck(codPessoa.toLongLong(), frame::ModoConsulta::Desprotegido);
    report::Band& aluno = *band(QStringLiteral("ChildBandAluno"));
    control(QStringLiteral("QRLabelDebito"))->visible = m_debito;
    // 56 pixels, about 14.8 mm, make room for the notice at 11 mm. Setting the height both ways
    // lets the same report serve another student.
    aluno.height = (m_debito ? 56 : 35) * kPixelMm;

    // The person's code alone is not enough, since somebody may have several enrolments; the
    // sequence number selects the one whose entry date is printed.
    const db::RowSet a = db::select(
        m_db,
        QStringLiteral("select P.NomePessoa, AC.DataIngresso, P.Sexo from ADMINI.v_PESSOA P join "
                       "ALUNOCURSOPG AC on AC.CodPessoa = P.CodPessoa where P.CodPessoa = "
                       ":Pessoa and AC.NrSeqAlunoCursoPG = :Vinculo"),
        {{QStringLiteral("Pessoa"), codPessoa.toLongLong()},
         {QStringLiteral("Vinculo"), NrSeqAlunoCursoPG}});
    // The masculine label is written back as well, so that a report used again does not keep
    // "Aluna: " from the student before.
    if (!a.isEmpty() && a.text(0, QStringLiteral("Sexo")) == QLatin1String("F"))
        control(QStringLiteral("QRLabelAluno"))->text = QStringLiteral("Aluna: ");
    else if (!a.isEmpty())
        control(QStringLiteral("QRLabelAluno"))->text = QStringLiteral("Aluno: ");
    // If no enrolment is found, the name is blank but the card number still prints, as it comes
    // from the argument.
    control(QStringLiteral("QRLabelNome"))->text =
        (a.isEmpty() ? QString() : a.text(0, QStringLiteral("NomePessoa"))) +
        QStringLiteral("           Cartão Qorva:  ") + codPessoa;
    QString ingresso = a.isEmpty() ? QString() : data(a.value(0, QStringLiteral("DataIngresso")));
    if (AlunoOutroPrograma)
        ingresso += QStringLiteral(" - Aluno de outro Programa");
    control(QStringLiteral("QRLabelDataIngresso"))->text = ingresso;

    // An adviser is either a person of the university or an external one, and COALESCE takes
    // whichever name exists. Those whose guidance has ended by now are left out; the test uses the
    // present moment, so a receipt for an old period shows today's advisers.
    m_orientadores = db::select(
        m_db,
        QStringLiteral(
            "select T.DenominacaoOrientacao, coalesce(P.NomePessoa, PE.NomePessoaExterna) as "
            "NomeOrientador from ORIENTACAOPG O join SOLICITACAOCREDENCIAMENTO S on "
            "S.CodSolCredenciamento = O.CodSolCredenciamento left join TIPOORIENTACAO T on "
            "T.CodTipoOrientacao = O.CodTipoOrientacao left join ADMINI.v_PESSOA P on "
            "P.CodPessoa = S.CodPessoa left join PESSOAEXTERNAENSINO PE on PE.CodPessoaExterna = "
            "S.CodExaminadorExterno where O.CodPessoa = :Pessoa and O.NrSeqAlunoCursoPG = "
            ":Vinculo and (O.DataFim is null or O.DataFim > :Agora) order by "
            "O.CodTipoOrientacao, NomeOrientador"),
        {{QStringLiteral("Pessoa"), codPessoa.toLongLong()},
         {QStringLiteral("Vinculo"), NrSeqAlunoCursoPG},
         {QStringLiteral("Agora"), db::Clock::nowOn(m_db)}});
}

void TQRComprovanteMatricula::DefinePrograma(const QString& codCurso)
{
    // Call after DefineAluno, since the area is looked up for that student, and before
    // DefinePeriodoLetivo, which needs the organ stored here for its calendar.
    m_codCurso = codCurso;
    // The course's own organ comes first and the program's stands in when it is null. The LEFT
    // JOINs keep a course that has no program or no higher organ.
    const db::RowSet p = db::select(
        m_db,
        QStringLiteral(
            "select O.NomeOrgao as NomePrograma, C.NomeCurso, N.NomeNivelCursoPG, "
            "CP.CodNivelCursoPG, coalesce(CP.CodOrgao, PG.CodOrgao) as CodOrgaoCurso, "
            "PG.IndicadorMultidisciplinar, OS.NomeOrgao from CURSOPG CP join CURSOQORVA C on "
            "C.CodCurso = CP.CodCurso left join PROGRAMAPG PG on PG.CodPrograma = CP.CodPrograma "
            "left join ADMINI.ORGAO O on O.CodOrgao = PG.CodOrgao left join ADMINI.ORGAO OS on "
            "OS.CodOrgao = O.CodOrgaoHierarquicamSuperior left join NIVELCURSOPG N on "
            "N.CodNivelCursoPG = CP.CodNivelCursoPG where CP.CodCurso = :Curso"),
        {{QStringLiteral("Curso"), codCurso.toLongLong()}});
    // An unknown course leaves the labels, the organ and the level at their earlier values.
    if (!p.isEmpty()) {
        m_orgaoCurso = p.integer(0, QStringLiteral("CodOrgaoCurso"));
        m_nivelCurso = int(p.integer(0, QStringLiteral("CodNivelCursoPG")));
        // A multidisciplinary program belongs to no single higher organ on paper, so its first
        // line stays blank.
        control(QStringLiteral("QRLabelOrgao"))->text =
            p.text(0, QStringLiteral("IndicadorMultidisciplinar")) == QLatin1String("S")
                ? QString()
                : p.text(0, QStringLiteral("NomeOrgao"));
        control(QStringLiteral("QRLabelPrograma"))->text =
            p.text(0, QStringLiteral("NomePrograma"));
        control(QStringLiteral("QRLabelNivel"))->text =
            p.text(0, QStringLiteral("NomeNivelCursoPG"));
    }
    const QString area =
        db::selectValue(
            m_db,
            QStringLiteral("select A.NomeAreaConcentracao from ALUNOCURSOPG AC join "
                           "CURSOPG CP on CP.CodCurso = AC.CodCurso join "
                           "AREACONCENTRACAO A on A.CodPrograma = CP.CodPrograma and "
                           "A.CodAreaConcentracao = AC.CodAreaConcentracao where "
                           "AC.CodPessoa = :Pessoa and AC.NrSeqAlunoCursoPG = :Vinculo"),
            {{QStringLiteral("Pessoa"), m_codPessoa.toLongLong()},
             {QStringLiteral("Vinculo"), NrSeqAlunoCursoPG}})
            .toString();
    control(QStringLiteral("QRLabelArea"))->text = area;
    control(QStringLiteral("QRLabelArea"))->visible = !area.isEmpty();
    // With an area the band needs 11 + 2 * 5 = 21 mm, without one 16. For a student of another
    // program it is 32 pixels plus 13 mm, about 21.5, whether or not there is an area.
    titleBand->height = AlunoOutroPrograma ? 32 * kPixelMm + 13 : (area.isEmpty() ? 16 : 21);
}

bool TQRComprovanteMatricula::DefinePeriodoLetivo(const QString& periodo)
{
    // Expects the student and the program to be defined. A false result means that the message has
    // been shown and there is nothing to print.
    m_periodo = periodo;
    const db::Params chave{{QStringLiteral("Pessoa"), m_codPessoa.toLongLong()},
                           {QStringLiteral("Periodo"), periodo.toLongLong()}};
    // Credits come from the class's teaching plan, then the discipline's version, then the
    // activity, whichever is first not null. LEFT JOINs keep an enrolment whose class or version
    // has no row. NomeOrdem is selected just for sorting, as DISTINCT requires; it is the
    // activity's own name, so the order may differ from the names printed.
    QString sql = QStringLiteral(
        "select distinct H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma, "
        "coalesce(DT.CodSemanticoDisciplina, AE.SiglaAtividadeEnsino) as SiglaAtividadeEnsino, "
        "coalesce(DT.NomeDisciplina, AE.NomeAtividadeEnsino) as NomeAtividadeEnsino, "
        "coalesce(PL.NrCreditos, DT.NrCreditos, AE.NrCreditosVigente) as NrCreditosVigente, "
        "HT.SubTitulo, HT.IndicadorPeriodoEspecial, P.AnoPeriodo, P.OrdemPeriodo, "
        "TP.DenominacaoTipoPeriodo, AE.NomeAtividadeEnsino as NomeOrdem from ADMINI.v_PESSOA PE "
        "join HISTORICOMATRICULATURMAPG H on H.CodPessoa = PE.CodPessoa left join HISTORICOTURMA "
        "HT on HT.CodAtividadeEnsino = H.CodAtividadeEnsino and HT.CodTurma = H.CodTurma and "
        "HT.NrSeqTurma = H.NrSeqTurma and HT.PeriodoLetivoValidade = H.PeriodoLetivoValidade "
        "left join ATIVIDADEENSINO AE on AE.CodAtividadeEnsino = H.CodAtividadeEnsino left join "
        "DISCIPLINATEMPORAL DT on DT.CodAtividadeEnsino = H.CodAtividadeEnsino and "
        "DT.PeriodoLetivoInicio < H.PeriodoLetivoValidade and (DT.PeriodoLetivoFim is null or "
        "DT.PeriodoLetivoFim > H.PeriodoLetivoValidade) left join PERIODOLETIVO P on "
        "P.CodPeriodoLetivo = H.PeriodoLetivoValidade left join TIPOPERIODO TP on "
        "TP.CodTipoPeriodo = P.CodTipoPeriodo left join PLANOENSINOTURMA PL on "
        "PL.CodAtividadeEnsino = H.CodAtividadeEnsino and PL.CodTurma = H.CodTurma and "
        "PL.NrSeqTurma = H.NrSeqTurma and PL.PeriodoLetivoValidade = H.PeriodoLetivoValidade "
        "where H.CodPessoa = :Pessoa and H.PeriodoLetivoValidade = :Periodo and H.TipoRelacao = "
        ":Relacao");
    // Zero means activities of any organ. The same test guards the binding below, so text and
    // parameters must change together.
    if (CodOrgaoAtividades != 0)
        sql += QStringLiteral(" and AE.CodOrgao = :Orgao");
    // The text comes first and its parameters after it. AbreClasses then adds person and period
    // and opens the query, so these two must be bound before it.
    QueryTurmas.setSql(sql + QStringLiteral(" order by NomeOrdem, H.CodTurma"));
    QueryTurmas.setParam(QStringLiteral("Relacao"), kRelacaoMatriculado);
    if (CodOrgaoAtividades != 0)
        QueryTurmas.setParam(QStringLiteral("Orgao"), CodOrgaoAtividades);
    AbreClasses();

    m_estagio = db::select(
        m_db,
        QStringLiteral("select AE.NomeAtividadeEnsino, E.CodTurma, PO.NomePessoa as "
                       "NomeOrientador from ESTAGIODOCENCIA E left join ATIVIDADEENSINO AE on "
                       "AE.CodAtividadeEnsino = E.CodAtividadeEnsino left join ADMINI.v_PESSOA "
                       "PO on PO.CodPessoa = E.CodPessoaOrientador where E.CodPessoa = :Pessoa "
                       "and E.PeriodoLetivoValidade = :Periodo and E.TipoRelacao = 6 order by "
                       "E.NrSeqAcompanhaAtividade"),
        chave);
    // Narrowed to the enrolment as well as the person and the period, so it needs a third key and
    // cannot share the parameters used above.
    m_tese = db::select(
        m_db,
        QStringLiteral("select A.Titulo, HP.IndicadorExclusaoMatriculado from "
                       "HISTORICOPROJETOALUNOPG HP join ACOMPANHAATIVIDADEENSINOPG A on "
                       "A.CodPessoa = HP.CodPessoa and A.NrSeqAlunoCursoPG = HP.NrSeqAlunoCursoPG "
                       "and A.NrSeqAcompanhaAtividade = HP.NrSeqAcompanhaAtividade join "
                       "PROJETOALUNOPG PR on PR.CodPessoa = HP.CodPessoa and "
                       "PR.NrSeqAlunoCursoPG = HP.NrSeqAlunoCursoPG and "
                       "PR.NrSeqAcompanhaAtividade = HP.NrSeqAcompanhaAtividade where "
                       "HP.CodPessoa = :Pessoa and HP.NrSeqAlunoCursoPG = :Vinculo and "
                       "HP.PeriodoLetivoValidade = :Periodo and "
                       "HP.IndicadorExclusaoMatriculado = 'N' order by "
                       "HP.NrSeqAcompanhaAtividade, HP.NrSeqHistoricoProjeto"),
        {{QStringLiteral("Pessoa"), m_codPessoa.toLongLong()},
         {QStringLiteral("Periodo"), periodo.toLongLong()},
         {QStringLiteral("Vinculo"), NrSeqAlunoCursoPG}});

    // The class calendar of the course's organ.
    const db::RowSet cal = db::select(
        m_db,
        QStringLiteral("select DataHoraInicio, DataHoraFim from EVENTOACADEMICO where "
                       "CodPeriodoLetivo = :Periodo and CodOrgao = :Orgao and CodTipoEvento = "
                       ":Tipo"),
        {{QStringLiteral("Periodo"), periodo.toLongLong()},
         {QStringLiteral("Orgao"), m_orgaoCurso},
         {QStringLiteral("Tipo"), kEventoCalendarioAulas}});
    // The header grows when there are class dates. Without them it is 19.05 mm high and the title
    // sits at 13.05. With them it is 83 pixels plus 3 mm, about 24.96, with the title at 14.96 and
    // the dates 5 mm lower at 19.96.
    report::Control& sub = *control(QStringLiteral("QRLabelSubTitulo"));
    const double base = 72 * kPixelMm;
    if (cal.isEmpty()) {
        sub.text.clear();
        pageHeader->height = base;
    } else {
        sub.text = QStringLiteral("Período de Aula: ") +
                   data(cal.value(0, QStringLiteral("DataHoraInicio"))) + QStringLiteral(" - ") +
                   data(cal.value(0, QStringLiteral("DataHoraFim")));
        pageHeader->height = 83 * kPixelMm + 3;
    }
    // moveTop shifts the rectangle and keeps its size, and it must follow the new header height,
    // from which both positions are measured.
    sub.rect.moveTop(pageHeader->height - 5);
    control(QStringLiteral("LTitulo"))
        ->rect.moveTop(sub.text.isEmpty() ? base - 6 : pageHeader->height - 10);

    // Any one of classes, teaching practice or thesis justifies a receipt. Advisers alone do not,
    // since they are not tied to the period.
    if (QueryTurmas.isEmpty() && m_estagio.isEmpty() && m_tese.isEmpty()) {
        ui::MessageService::instance().plain(kSemMatricula);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

TQRComprovanteMatriculaEspecial::TQRComprovanteMatriculaEspecial(QSqlDatabase database,
                                                                 QObject* parent)
    : TQRComprovanteBase(database, parent)
{
    setObjectName(QStringLiteral("QRComprovanteMatriculaEspecial"));
    // The inner joins list an enrolment only if its class, activity and period all exist, unlike
    // the course receipt. Names and credits are the activity's own, without the versions of the
    // discipline.
    QueryTurmas.setSql(QStringLiteral(
        "select H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma, AE.SiglaAtividadeEnsino, "
        "AE.NomeAtividadeEnsino, AE.NrCreditosVigente, HT.SubTitulo, P.AnoPeriodo, "
        "P.OrdemPeriodo from HISTORICOMATRICULATURMAPG H join HISTORICOTURMA HT on "
        "HT.CodAtividadeEnsino = H.CodAtividadeEnsino and HT.CodTurma = H.CodTurma and "
        "HT.NrSeqTurma = H.NrSeqTurma and HT.PeriodoLetivoValidade = H.PeriodoLetivoValidade "
        "join ATIVIDADEENSINO AE on AE.CodAtividadeEnsino = H.CodAtividadeEnsino join "
        "PERIODOLETIVO P on P.CodPeriodoLetivo = H.PeriodoLetivoValidade where H.CodPessoa = "
        ":Pessoa and H.PeriodoLetivoValidade = :Periodo and H.TipoRelacao = 6 order by "
        "AE.NomeAtividadeEnsino, H.CodTurma"));
    // Only the name is selected, so the base's teacher expression, which also reads the two dates,
    // is replaced below.
    QueryDocentes.setSql(QStringLiteral(
        "select P.NomePessoa from DOCENTETURMA D join ADMINI.v_PESSOA P on P.CodPessoa = "
        "D.CodPessoa where D.CodAtividadeEnsino = :CodAtividadeEnsino and D.CodTurma = "
        ":CodTurma and D.PeriodoLetivoValidade = :Periodo order by P.NomePessoa"));
    // Every period's remark of the class.
    QueryObservacao.setSql(QStringLiteral(
        "select Observacao from HISTORICOTURMA where CodAtividadeEnsino = :CodAtividadeEnsino "
        "and CodTurma = :CodTurma order by PeriodoLetivoValidade, NrSeqTurma"));
    // No period line; the timetable reads room, time and day.
    detail->control(QStringLiteral("QRLabelPeriodo"))->visible = false;
    // The hidden expression reads the period's type and special flag, which this class query does
    // not return. Showing it again means adding those columns.
    detail->control(QStringLiteral("QRExprPeriodo"))->visible = false;
    band(QStringLiteral("SubDetailHorario"))->control(QStringLiteral("QRExprHorario"))->expression =
        [this] {
            // A slot in room "101" at 830 starts as "101  08:30 - " and goes on with the day and
            // the weeks. Without a room the line begins with the time.
            QString t = QueryHorarios.field(QStringLiteral("DenominacaoEspacoFisico")).asString();
            if (!t.isEmpty())
                t += QStringLiteral("  ");
            return t + hora(QueryHorarios.field(QStringLiteral("HoraInicio"))) +
                   QStringLiteral(" - ") +
                   QueryHorarios.field(QStringLiteral("DenominacaoDiaSemana")).asString() +
                   QStringLiteral("   Semana Inicial: ") +
                   QueryHorarios.field(QStringLiteral("SemanaInicial")).asString() +
                   QStringLiteral("   Semana Final: ") +
                   QueryHorarios.field(QStringLiteral("SemanaFinal")).asString();
        };
    // The start time is already in the text, so the separate column of hours is switched off.
    band(QStringLiteral("SubDetailHorario"))->control(QStringLiteral("QRExprHoras"))->visible =
        false;
    band(QStringLiteral("SubDetailProfessor"))
        ->control(QStringLiteral("QRExprProfessor"))
        ->expression = [this] {
        return QueryDocentes.field(QStringLiteral("NomePessoa")).asString();
    };

    // No course lines, so the title band is 11 mm high and just the date line follows the
    // student's name.
    titleBand = BandasAluno({}, QStringLiteral("QRLabelInicio"), QStringLiteral("Data Inicio: "),
                            QStringLiteral("QRLabelDataInicio"));
    // The total is the summary itself, with a fixed 7 mm, because no other closing band precedes
    // it.
    summary = BandaTotal(QStringLiteral("SummaryBandTotal"), report::BandKind::Summary, 7);
}

void TQRComprovanteMatriculaEspecial::DefineAluno(const QString& codPessoa)
{
    // AbreClasses binds this code, so the student has to be defined before the period.
    // NrSeqAlunoDisciplinaPG must be set beforehand to select the right enrolment.
    m_codPessoa = codPessoa;
    const db::RowSet a = db::select(
        m_db,
        QStringLiteral("select P.NomePessoa, A.DataInicio, A.CodTipoVinculo from "
                       "ADMINI.v_PESSOA P join ALUNODISCIPLINAPG A on A.CodPessoa = P.CodPessoa "
                       "where P.CodPessoa = :Pessoa and A.NrSeqAlunoDisciplinaPG = :Vinculo"),
        {{QStringLiteral("Pessoa"), codPessoa.toLongLong()},
         {QStringLiteral("Vinculo"), NrSeqAlunoDisciplinaPG}});
    // Without a matching enrolment the labels stay as they were.
    if (a.isEmpty())
        return;
    control(QStringLiteral("QRLabelNome"))->text = a.text(0, QStringLiteral("NomePessoa"));
    QString inicio = data(a.value(0, QStringLiteral("DataInicio")));
    // Link type "4" wins over AlunoOutroPrograma, so such a student gets the post-doctoral text
    // even when coming from another program. Trimming lets a value padded with blanks match.
    if (a.text(0, QStringLiteral("CodTipoVinculo")).trimmed() == QLatin1String("4"))
        inicio += QStringLiteral(" - Aluno de Pós-Doutorado");
    else if (AlunoOutroPrograma)
        inicio += QStringLiteral(" - Aluno de outro Programa");
    else
        inicio += QStringLiteral(" - Aluno Especial");
    control(QStringLiteral("QRLabelDataInicio"))->text = inicio;
}

void TQRComprovanteMatriculaEspecial::DefinePrograma(const QString& codOrgao)
{
    // The key is an organ's code, not a course's as in the other receipt. The LEFT JOIN keeps an
    // organ that has nothing above it, and the first line is then empty.
    const db::RowSet p = db::select(
        m_db,
        QStringLiteral("select O.NomeOrgao as NomePrograma, OS.NomeOrgao from ADMINI.ORGAO O "
                       "left join ADMINI.ORGAO OS on OS.CodOrgao = "
                       "O.CodOrgaoHierarquicamSuperior where O.CodOrgao = :CodOrgao"),
        {{QStringLiteral("CodOrgao"), codOrgao.toLongLong()}});
    if (p.isEmpty())
        return;
    control(QStringLiteral("QRLabelOrgao"))->text = p.text(0, QStringLiteral("NomeOrgao"));
    control(QStringLiteral("QRLabelPrograma"))->text = p.text(0, QStringLiteral("NomePrograma"));
}

void TQRComprovanteMatriculaEspecial::DefinePeriodoLetivo(const QString& periodo)
{
    m_periodo = periodo;
    // Runs with the person stored by DefineAluno. Nothing is returned or reported when there are
    // no classes, so a caller that must know has to look at the query itself.
    AbreClasses();
    // This receipt has no class dates, so the header keeps the short form: 19.05 mm high with the
    // title at 13.05, as in the other receipt without a calendar.
    pageHeader->height = 72 * kPixelMm;
    control(QStringLiteral("LTitulo"))->rect.moveTop(pageHeader->height - 6);
}

} // namespace ensino
