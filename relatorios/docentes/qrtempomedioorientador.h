#pragma once

// Time to degree by advisor: each advisor's students with their admission,
// defence, months elapsed and months remaining or exceeded against the
// level's maximum, with averages per course group, advisor and report.

#include "frame/relatoriopadrao.h"
#include "platform/db/memorydataset.h"
#include "relatorios/docentes/qrorientacoes.h"

#include <QSqlDatabase>
#include <vector>

namespace reldocentes {

struct OpcoesTempoMedio
{
    enum class Modo { Programa, Curso, Orientador };
    enum class Alunos { Ativos, NaoAtivos, Todos };
    enum class Tempo { Restante, Excedido, Todos };
    Modo modo = Modo::Programa;
    qlonglong orgao = 0, curso = 0, orientador = 0;
    IntervaloDatas ingresso, defesa;
    Alunos alunos = Alunos::Ativos;
    Tempo tempo = Tempo::Todos;
    QString texto; // the program name or course text of the window's field
    // Without full scope the advisor mode keeps to the user's programs.
    bool escopoTotal = true;
    QString aplicacao = QStringLiteral("pg0183");
};

// Months from a to b by the month boundaries crossed.
int MesesDecorridos(const QDate& a, const QDate& b);

class TQRTempoMedioOrientador : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRTempoMedioOrientador(QSqlDatabase database, QObject* parent = nullptr);

    // Reads the students; false when there is none.
    bool Inicializa(const OpcoesTempoMedio& opcoes);

    db::MemoryDataSet Query1;

    // The sums of one level: students, elapsed months, remaining and exceeded.
    struct Soma
    {
        int alunos = 0, decorrido = 0, nRestante = 0, restante = 0, nExcedido = 0, excedido = 0;
        void soma(int limite, int decorridoAluno);
    };

private:
    struct Linha
    {
        bool subtotal = false, totalOrientador = false;
        Soma grupo, orientador;
    };
    void montaBandas();
    static void mostra(report::Band& b, const Soma& s, const QString& sufixo);

    QSqlDatabase m_db;
    std::vector<Linha> m_linhas;
    Soma m_total;
    bool m_cinza = false;
};

} // namespace reldocentes
