#pragma once

// A search dialog timed as a person meets it: from the click that opens it to
// its rows shown, against its statements replayed bare plus their rows once
// in a plain table (bench/pisojanela.h).
#include "bench/benchjanelas.h"
#include "bench/medidas.h"
#include "bench/pisojanela.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/statementrecorder.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench {

// Answers a search dialog as a person does: when a term is given, "Termo
// inicial" chosen, the term typed and "Localizar" clicked; once the rows are
// shown, notes the time since `relogio` started and the statements recorded
// so far, then closes it.
class MedeAteMostrar : public ui::DialogRunner
{
public:
    int run(QDialog& d) override
    {
        d.show();
        QApplication::processEvents();
        if (!termo.isEmpty()) {
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("EditAcha"));
            auto* botao = d.findChild<QPushButton*>(QStringLiteral("btLocaliza"));
            auto* inicial = d.findChild<QRadioButton*>(QStringLiteral("RbTermoInicial"));
            if (!edit || !botao || !inicial)
                throw std::runtime_error("not a search dialog");
            inicial->click();
            edit->setText(termo);
            botao->click();
            QApplication::processEvents();
        }
        ms = double(relogio.nsecsElapsed()) / 1e6;
        if (gravador)
            comandos = gravador->statements();
        auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
        mostradas = grade ? grade->dataSource()->dataSet()->recordCount() : 0;
        d.reject();
        return QDialog::Rejected;
    }

    QElapsedTimer relogio;
    db::StatementRecorder* gravador = nullptr;
    QString termo;
    double ms = 0;
    int mostradas = 0;
    QList<db::RecordedStatement> comandos;
};

// Prints the medians against the bare statements and against the floor,
// and the plans of the statements.
inline void imprimeBusca(const QSqlDatabase& c, const char* what, int mostradas, int lidas,
                         const QList<double>& janela, const QList<double>& nua,
                         const bench::Piso& piso, const QList<db::RecordedStatement>& comandos)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    std::printf("%s %s: %d rows shown, %d rows read by its %lld statements\n", qPrintable(engine),
                what, mostradas, lidas, static_cast<long long>(comandos.size()));
    bench::imprimeRazao(engine, what, janela, nua);
    bench::imprimeRazaoPiso(engine, what, janela, piso);
    bench::imprimePlanos(engine, c, comandos);
}

// One measurement over the runs of a search: the window's times, its
// statements' bare times and its floor.
struct MedidaBusca
{
    QList<double> janela, nua;
    bench::Piso piso;
    int lidas = 0;
    int mostradas = 0;
    QList<db::RecordedStatement> comandos;

    void soma(const QSqlDatabase& c, double ms, const QList<db::RecordedStatement>& gravados,
              int linhas, const char* what)
    {
        if (linhas == 0)
            throw std::runtime_error(std::string("nothing listed: ") + what);
        mostradas = linhas;
        comandos = gravados;
        janela << ms;
        bench::Linhas lidasAgora;
        nua << bench::floorReplay(c, comandos, &lidas, &lidasAgora);
        piso.soma(nua.last(), lidasAgora);
    }

    void imprime(const QSqlDatabase& c, const char* what) const
    {
        imprimeBusca(c, what, mostradas, lidas, janela, nua, piso, comandos);
    }
};

// Times `clica` up to the rows of the dialog it opens shown, `runs` times,
// against its statements replayed bare on `c` with their rows shown in a
// plain table.
inline void medeAteMostrar(const QSqlDatabase& c, const char* what, const QString& termo, int runs,
                           const std::function<void()>& clica)
{
    auto medidor = std::make_unique<MedeAteMostrar>();
    MedeAteMostrar& m = *medidor;
    m.termo = termo;
    auto dialogos = ui::DialogRunner::setInstance(std::move(medidor));
    QList<double> janela, nua;
    bench::Piso piso;
    int lidas = 0;
    for (int run = 0; run < runs; ++run) {
        {
            db::StatementRecorder gravador;
            m.gravador = &gravador;
            m.mostradas = 0;
            m.relogio.start();
            clica();
            m.gravador = nullptr;
        }
        bench::ocioso();
        if (m.mostradas == 0)
            throw std::runtime_error(std::string("nothing listed: ") + what);
        janela << m.ms;
        bench::Linhas linhas;
        nua << bench::floorReplay(c, m.comandos, &lidas, &linhas);
        piso.soma(nua.last(), linhas);
    }
    imprimeBusca(c, what, m.mostradas, lidas, janela, nua, piso, m.comandos);
    ui::DialogRunner::setInstance(std::move(dialogos));
}

} // namespace bench
