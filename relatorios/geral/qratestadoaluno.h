#pragma once

// "A T E S T A D O" of the teaching activities a student took in a program:
// non-degree students, students of another program, sandwich students. One
// design; each pair differs in whom it reads and how it words them.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QSqlDatabase>
#include <QString>

namespace relgeral {

enum class Alunado { Avulso, OutroPrograma, Sanduiche };

class TQRAtestadoAluno : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    // kind 0 in progress (enrolled), 1 taken, 2 passed; periodo 0: every period.
    void InicializaRelatorio(qlonglong codPrograma, qlonglong codAluno, int tipo,
                             qlonglong periodo);
    void DefineTextoComplementar(const QString& texto);
    bool Vazio() const { return Query1.isEmpty(); }

    // The condition of a kind on the class enrolments H.
    static QString CondicaoTipo(Alunado alunado, int tipo);
    // The unit's address of the current row, in this design's wording.
    static QString MontaCampoEndereco(db::DataSet& linha, Alunado alunado);

    db::QueryDataSet Query1;

protected:
    TQRAtestadoAluno(Alunado alunado, QSqlDatabase database, QObject* parent);

private:
    QString frase(int tipo);
    Alunado m_alunado;
};

class TQRAtestadoAlunoEspecial : public TQRAtestadoAluno
{
    Q_OBJECT
public:
    explicit TQRAtestadoAlunoEspecial(QSqlDatabase database, QObject* parent = nullptr)
        : TQRAtestadoAluno(Alunado::Avulso, database, parent)
    {
    }
};

class TQRAtestadoAlunoOutroPrograma : public TQRAtestadoAluno
{
    Q_OBJECT
public:
    explicit TQRAtestadoAlunoOutroPrograma(QSqlDatabase database, QObject* parent = nullptr)
        : TQRAtestadoAluno(Alunado::OutroPrograma, database, parent)
    {
    }
};

class TQRAtestadoAlunoSanduiche : public TQRAtestadoAluno
{
    Q_OBJECT
public:
    explicit TQRAtestadoAlunoSanduiche(QSqlDatabase database, QObject* parent = nullptr)
        : TQRAtestadoAluno(Alunado::Sanduiche, database, parent)
    {
    }
};

} // namespace relgeral
