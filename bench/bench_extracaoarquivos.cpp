// Measures "Extrair Arquivos" and the turnstile export on generated data:
// 60,000 persons, 50,000 course links of 20 programs (a fifth of them ended),
// 20,000 special enrolments, 400,000 class enrolments and 100,000 other
// activities. Each extraction runs from the click to the closed file against
// its statement run bare plus the same lines written by a plain loop: kind
// "Alunos" under "Todos" with every label, kind "Atividade de Ensino de
// Aluno" under "Todos", and the turnstile export of the whole university; the
// turnstile's field choice with "Visualizar" ticked and its preview painted,
// against its statement bare plus its rows in a plain table. A kind change
// (the work each activation repeats) is timed alone.
#include "bench/benchjanelas.h"
#include "bench/geradorpessoas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "bench/tamanho.h"
#include "frame/direitos.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/widgets.h"
#include "relatorios/geral/formextracaoarquivos.h"
#include "relatorios/geral/formextracaocatraca.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

using bench::parametros;

// Persons 1 to kAlunos get a course link and the last kEspeciais get a special enrolment. At
// 60000, 50000 and 20000 the two ranges overlap, so persons 40001 to 50000 hold both.
const int kPessoas = bench::tamanho(60000, 1200);
const int kAlunos = bench::tamanho(50000, 1000);
const int kEspeciais = bench::tamanho(20000, 400); // the last persons
constexpr int kProgramas = 20;
const int kAtividades = bench::tamanho(2000, 100);
const int kRuns = bench::corridas(3);
// The inserts pick periods by position, so the four values must also be in the list given to
// inserePeriodos in gera.
const int kPeriodos[] = {2024012, 2024022, 2025012, 2025022};

// Rows go in after the ones they refer to: units, periods and activities first, then classes,
// course links and enrolments. The generated rows are collected in lists first and written in
// batches.
void gera(const QSqlDatabase& c)
{
    bench::geraPessoas(c, kPessoas, true);
    db::save(c, [&] {
        bench::geraUnidadesComMestrado(c, kProgramas);
        // Gives each unit a short name made from its code, such as U105 for unit 105.
        db::exec(c, QStringLiteral("UPDATE ADMINI.ORGAO SET SiglaOrgao = 'U' || CAST(CodOrgao AS "
                                   "VARCHAR(8))"));
        // The university teaches one course itself: the turnstile offers it.
        db::exec(c, QStringLiteral("UPDATE CURSOPG SET CodOrgao = 1 WHERE CodCurso = 1000"));
        bench::inserePeriodos(c, {2024012, 2024022, 2025012, 2025022});
        bench::insereTiposRelacao(c);
        db::exec(c, QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                   "NomeRegistroAluno, SitAluDecorrenteRegistro) VALUES (1, "
                                   "'Desligamento', 'DESLIGADO'), (21, 'Matrícula', 'ATIVO')"));
        QList<db::Params> atividades, turmas;
        // Activity a belongs to unit 100 + a % kProgramas, so activity 1 goes to unit 101 and
        // activity 20 to unit 100. It gets one class per period, which lets an enrolment name any
        // activity in any of the four periods and find its class.
        for (int a = 1; a <= kAtividades; ++a) {
            atividades << parametros({{"A", a}, {"O", 100 + a % kProgramas}});
            for (const int p : kPeriodos)
                turmas << parametros({{"A", a}, {"P", p}});
        }
        bench::insereAtividadesComVersao(c, atividades);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, "
                                            "CodTurma, NrSeqTurma, PeriodoLetivoValidade) VALUES"),
                             QStringLiteral("(:A, 'A', 1, :P)"), turmas);
        QList<db::Params> vinculos, saidas, matriculas, extras, especiais;
        // Student s is spread by remainders: s = 7 enters course 1007 on 1 March 2022 with number
        // 2020007. The data is therefore the same in each run and on each engine.
        for (int s = 1; s <= kAlunos; ++s) {
            vinculos << parametros({{"P", s},
                                    {"C", 1000 + s % kProgramas},
                                    {"I", QDate(2020 + s % 5, 3, 1)},
                                    {"M", 2020000 + s}});
            // Every fifth link gets an end record. A multiple of five always starts in 2020, so
            // the end in July 2024 falls after the start.
            if (s % 5 == 0)
                saidas << parametros({{"P", s}, {"D", QDate(2024, 7, 1)}});
            // Eight enrolments, two in each period. The step of 131 keeps a student's eight
            // activities distinct at both data sizes: student 1 takes activity 8 at k = 0 and
            // activity 532 at k = 4 when there are 2000 activities.
            for (int k = 0; k < 8; ++k)
                matriculas << parametros({{"P", s},
                                          {"Per", kPeriodos[k % 4]},
                                          {"A", 1 + (s * 7 + k * 131) % kAtividades}});
            // Here e is both the activity's number within the person and the index of its period,
            // so the two fall in 2024022 and 2025012.
            for (int e = 1; e <= 2; ++e)
                extras << parametros({{"P", s}, {"E", e}, {"Per", kPeriodos[e]}});
        }
        // Counts down from the last person. One in four has an empty end date and stays open:
        // person 60000 (i = 0) is open, the next three end on 1 July 2025.
        for (int i = 0; i < kEspeciais; ++i)
            especiais << parametros({{"P", kPessoas - i},
                                     {"O", 100 + i % kProgramas},
                                     {"I", QDate(2025, 3, 1)},
                                     {"F", i % 4 ? QVariant(QDate(2025, 7, 1)) : QVariant()}});
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                                            "CodTipoAluno, MatriculaAluno) VALUES"),
                             QStringLiteral("(:P, 1, :C, :I, 1, :M)"), vinculos);
        // Uses registration code 1, the one whose resulting situation was inserted above as
        // DESLIGADO. It refers to link number 1, the only one each student has.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO REGISTROALUNOPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, NrSeqRegistroAlunoPG, "
                                            "CodRegistroAluno, DataInicio) VALUES"),
                             QStringLiteral("(:P, 1, 1, 1, :D)"), saidas);
        // The class 'A' with sequence 1 matches the rows put into HISTORICOTURMA, so activity and
        // period alone decide which class is meant.
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                            "NrSeqAlunoCursoPG, CodAtividadeEnsino, "
                                            "PeriodoLetivoValidade, CodTurma, NrSeqTurma, "
                                            "TipoRelacao, Conceito) VALUES"),
                             QStringLiteral("(:P, 1, :A, :Per, 'A', 1, 1, 'A')"), matriculas);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, "
                                            "CodAtividadeExtra, NomeAtividadeExtra, NrCreditos, "
                                            "Conceito, PeriodoLetivoValidade) VALUES"),
                             QStringLiteral("(:P, :E, 'Curso de verão', 2, 'A', :Per)"), extras);
        bench::insereEmLotes(c,
                             QStringLiteral("INSERT INTO ALUNODISCIPLINAPG (CodPessoa, "
                                            "NrSeqAlunoDisciplinaPG, CodOrgao, DataInicio, "
                                            "DataFim, MatriculaAluno) VALUES"),
                             QStringLiteral("(:P, 1, :O, :I, :F, 9000)"), especiais);
    });
    // Refreshes the planner's statistics once the tables are full, so that the timed statements
    // are planned for the real row counts.
    db::exec(c, QStringLiteral("ANALYZE"));
}

// The dialogs answered in turn as a person would.
class Roteiro : public ui::DialogRunner
{
public:
    // One step per expected dialog, in the order the dialogs will open. A step has to be queued
    // before the click that opens its dialog.
    QList<std::function<void(QDialog&)>> passos;

    // Shows the dialog without a modal loop and lets the step act on it directly. The step must
    // close the dialog itself, since its result is read as soon as the step returns. A dialog with
    // no step left throws instead of waiting for a person.
    int run(QDialog& d) override
    {
        if (passos.isEmpty())
            throw std::runtime_error("unexpected dialog");
        d.show();
        QApplication::processEvents();
        passos.takeFirst()(d);
        return d.result();
    }
};

class Arquivo : public ui::FileDialogProvider
{
public:
    // The name the save dialog will answer with. It must be set before the click that starts an
    // extraction.
    QString caminho;
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override
    {
        return caminho;
    }
    QString existingDirectory(const QString&, const QString&) override { return {}; }
};

// Only the success message may show.
class SoSucesso : public ui::MessageService
{
protected:
    // Any other message throws with its text, so an extraction that reports a problem ends the
    // benchmark and is never timed as a success.
    Button present(ui::MessageKind, const QString&, const QString& text, Buttons) override
    {
        // The window's words and the extraction dialog's.
        if (text.compare(QString::fromUtf8("O arquivo foi criado com sucesso."),
                         Qt::CaseInsensitive) == 0)
            return QMessageBox::Ok;
        throw std::runtime_error("unexpected box: " + text.toStdString());
    }
};

// The floor's file: the rows read bare, joined by "; ", one line each.
double escreveLinhas(const bench::Linhas& linhas, const QString& caminho)
{
    // Started before the file is opened, so the time covers opening, building the text, writing
    // and closing.
    QElapsedTimer t;
    t.start();
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the floor's file");
    QByteArray bytes;
    QStringList valores;
    for (const QVariantList& linha : linhas.valores) {
        valores.clear();
        // A null value becomes an empty text but keeps its place: Ana, null and 3 give "Ana; ; 3".
        for (const QVariant& v : linha)
            valores << v.toString();
        bytes += valores.join(QStringLiteral("; ")).toLatin1();
        bytes += "\r\n";
    }
    f.write(bytes);
    f.close();
    return double(t.nsecsElapsed()) / 1e6;
}

// Times `clica` to the closed file, runs times, against the statements it
// ran replayed bare and their rows written by a plain loop.
void medeArquivo(const QSqlDatabase& c, const char* oque, Arquivo& arquivo,
                 const std::function<void()>& clica)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QTemporaryDir pasta;
    QList<double> janela, nua;
    QList<db::RecordedStatement> comandos;
    qint64 bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        // A new name for each run, so the size check below cannot be satisfied by the file of an
        // earlier run.
        arquivo.caminho = pasta.filePath(QStringLiteral("extracao%1.txt").arg(run));
        QElapsedTimer t;
        {
            // The recorder lives only in this block, so the floor's replay further down is not
            // recorded. The time is taken before the statements are copied out.
            db::StatementRecorder gravador;
            t.start();
            clica();
            janela << double(t.nsecsElapsed()) / 1e6;
            comandos = gravador.statements();
        }
        // QFile reports size 0 for a file that does not exist, so this test catches both a missing
        // and an empty file.
        bytes = QFile(arquivo.caminho).size();
        if (bytes == 0)
            throw std::runtime_error(std::string("no file: ") + oque);
        bench::ocioso();
        bench::Linhas linhas;
        int lidas = 0;
        // The floor is the sum of two times: replaying the recorded statements, then writing the
        // rows they returned. It runs right after each window run, so both sides meet similar
        // machine conditions.
        nua << bench::floorReplay(c, comandos, &lidas, &linhas) +
                   escreveLinhas(linhas, pasta.filePath(QStringLiteral("piso.txt")));
    }
    std::printf("%s %s: %lld bytes written\n", qPrintable(engine), oque,
                static_cast<long long>(bytes));
    bench::imprimeRazao(engine, oque, janela, nua);
    // The plans shown are those of the statements recorded in the last run.
    bench::imprimePlanos(engine, c, comandos);
}

// Chooses the kind first, then the situation, then every label. The order matters because a kind
// change brings its own columns, and the labels to insert are those of the kind now chosen.
void escolheTipo(QWidget& janela, const char* tipo, const char* situacao)
{
    auto* combo = ui::requireChild<QComboBox>(janela, QStringLiteral("ComboBoxExtrairDe"));
    const int i = combo->findText(QString::fromUtf8(tipo));
    combo->setCurrentIndex(i);
    // QComboBox emits activated only when a person picks an entry, not on setCurrentIndex, so the
    // signal is sent by hand.
    emit combo->activated(i);
    ui::requireChild<QRadioButton>(janela, QLatin1String(situacao))->click();
    ui::requireChild<QAbstractButton>(janela, QStringLiteral("SpeedButtonInsTodosCampos"))->click();
    bench::ocioso();
}

void runEngine(const QSqlDatabase& c)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QElapsedTimer load;
    load.start();
    gera(c);
    std::printf("%s: %d persons, %d course links, %d special enrolments generated in %.1f s\n",
                qPrintable(engine), kPessoas, kAlunos, kEspeciais, double(load.elapsed()) / 1000.0);
    // Each setInstance returns the instance it replaces, which is kept here and put back at the
    // end.
    auto caixas = ui::MessageService::setInstance(std::make_unique<SoSucesso>());
    auto relogio = db::Clock::setInstance(std::make_unique<db::DatabaseClock>(c.connectionName()));
    auto novoArquivo = std::make_unique<Arquivo>();
    // The reference is taken before ownership moves to the provider. The object itself does not
    // move, so its path can still be set between runs.
    Arquivo& arquivo = *novoArquivo;
    auto arquivos = ui::FileDialogProvider::setInstance(std::move(novoArquivo));
    auto novoRoteiro = std::make_unique<Roteiro>();
    Roteiro& roteiro = *novoRoteiro;
    auto dialogos = ui::DialogRunner::setInstance(std::move(novoRoteiro));
    frame::criaTabelaDireitos(c, {}, {});
    frame::Usuario total;
    total.CodPessoa = QStringLiteral("1");
    total.Gerencia = true;
    total.EscopoTotal = true;
    // The context holds a pointer to the user, so the user must outlive both windows below.
    const frame::Contexto contexto{&total, c, nullptr};

    {
        relgeral::TFormExtracaodeArquivos janela(contexto);
        janela.show();
        bench::ocioso();
        escolheTipo(janela, "Alunos", "RadioGroup1Todos");
        auto* extrair = ui::requireChild<QAbstractButton>(janela, QStringLiteral("BitBtnExtrair"));
        medeArquivo(c, "students of every program, every label", arquivo,
                    [extrair] { extrair->click(); });
        // A kind change learns its columns without fetching the rows.
        auto* combo = ui::requireChild<QComboBox>(janela, QStringLiteral("ComboBoxExtrairDe"));
        QList<double> troca;
        // Only the change to the activities kind is timed. The change back to "Alunos" comes after
        // the reading, so that the next run starts from a different kind again.
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            combo->setCurrentIndex(combo->findText(QStringLiteral("Atividade de Ensino de Aluno")));
            emit combo->activated(combo->currentIndex());
            troca << double(t.nsecsElapsed()) / 1e6;
            combo->setCurrentIndex(combo->findText(QStringLiteral("Alunos")));
            emit combo->activated(combo->currentIndex());
        }
        std::printf("%s kind change: %.2f ms\n", qPrintable(engine), bench::median(troca));
        escolheTipo(janela, "Atividade de Ensino de Aluno", "RadioGroup1Todos");
        medeArquivo(c, "activities of every student", arquivo, [extrair] { extrair->click(); });
    }

    {
        relgeral::TFormExtracaoCatraca janela(contexto);
        janela.show();
        bench::ocioso();
        // The whole university, picked in the unit list.
        roteiro.passos << [](QDialog& d) {
            auto* grade = ui::requireChild<ui::DBGrid>(d, QStringLiteral("Grid"));
            // The unit is found in the grid's data set first, because its row number is needed to
            // know where to click.
            db::DataSet& linhas = *grade->dataSource()->dataSet();
            if (!linhas.locate(QStringLiteral("CodOrgao"), 1))
                throw std::runtime_error("unit 1 not offered");
            // Enlarges the dialog and lets the new layout take effect before the row's position is
            // asked for.
            d.resize(400, 600);
            QApplication::processEvents();
            // recNo counts from 1 and model rows from 0, hence the minus one. The click goes to
            // the viewport because visualRect gives viewport coordinates.
            QTest::mouseClick(
                grade->viewport(), Qt::LeftButton, {},
                grade->visualRect(grade->model()->index(linhas.recNo() - 1, 0)).center());
            ui::requireChild<QPushButton>(d, QStringLiteral("btOk"))->click();
        };
        ui::requireChild<QAbstractButton>(janela, QStringLiteral("ComboEdit1Botao"))->click();
        bench::ocioso();
        auto* extrair = ui::requireChild<QAbstractButton>(janela, QStringLiteral("BitBtn1"));
        // Accepts the field choice with the fields it opens with. It captures nothing, so the same
        // step can be queued again in each run.
        const auto confirma = [](QDialog& d) {
            ui::requireChild<QPushButton>(d, QStringLiteral("btnOK"))->click();
        };
        medeArquivo(c, "turnstile export of the whole university", arquivo, [&] {
            // The runner removes a step when it uses it, so each run queues its own before
            // clicking.
            roteiro.passos << confirma;
            extrair->click();
        });

        // The field choice with its preview, against the rows in a plain table.
        QList<double> janelaMs, nua;
        bench::Piso piso;
        QList<db::RecordedStatement> comandos;
        int lidas = 0;
        for (int run = 0; run < kRuns; ++run) {
            // Declared outside the recorder's block because the step below sets the shown time and
            // this loop reads it after the block has ended.
            QElapsedTimer t;
            double mostrada = 0;
            {
                db::StatementRecorder gravador;
                // Shown, then "Visualizar" ticked as a person ticks it and
                // the preview painted.
                roteiro.passos << [&](QDialog& d) {
                    QApplication::processEvents();
                    auto* visualizar =
                        ui::requireChild<QCheckBox>(d, QStringLiteral("cbVisualizar"));
                    // Clicks inside a 10 by 10 square at the box's leading edge, where the tick
                    // mark is. The middle of a wide check box may lie outside the area that reacts
                    // to clicks. alignedRect mirrors the square for right-to-left layouts.
                    QTest::mouseClick(visualizar, Qt::LeftButton, {},
                                      QStyle::alignedRect(visualizar->layoutDirection(),
                                                          Qt::AlignLeft | Qt::AlignVCenter,
                                                          QSize(10, 10), visualizar->rect())
                                          .center());
                    if (!visualizar->isChecked())
                        throw std::runtime_error("the preview did not open");
                    // Handles the pending paint events, so that the time read below includes
                    // drawing the preview.
                    QApplication::processEvents();
                    const auto* grade =
                        ui::requireChild<ui::DBGrid>(d, QStringLiteral("gridVisualizacao"));
                    if (grade->model() == nullptr || grade->model()->rowCount() == 0)
                        throw std::runtime_error("the preview shows no row");
                    // Time and statements are taken before the dialog closes, so nothing done on
                    // closing or after it is counted or replayed.
                    mostrada = double(t.nsecsElapsed()) / 1e6;
                    comandos = gravador.statements();
                    d.reject();
                };
                t.start();
                extrair->click();
            }
            bench::ocioso();
            janelaMs << mostrada;
            bench::Linhas linhas;
            nua << bench::floorReplay(c, comandos, &lidas, &linhas);
            // Keeps each run's bare time together with its rows, for the second ratio below, which
            // also charges the floor for showing them in a plain table.
            piso.soma(nua.last(), linhas);
        }
        bench::imprimeRazao(engine, "turnstile field choice with its preview", janelaMs, nua);
        bench::imprimeRazaoPiso(engine, "turnstile field choice with its preview", janelaMs, piso);
        bench::imprimePlanos(engine, c, comandos);
    }
    // Puts the earlier instances back in the reverse order of their replacement, after both
    // windows are gone. The references arquivo and roteiro must not be used from here on.
    ui::DialogRunner::setInstance(std::move(dialogos));
    ui::FileDialogProvider::setInstance(std::move(arquivos));
    db::Clock::setInstance(std::move(relogio));
    ui::MessageService::setInstance(std::move(caixas));
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowsOnEngines(argc, argv, "bench_extracaoarquivos", runEngine);
}
