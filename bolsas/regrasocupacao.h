#pragma once

#include <QDate>
#include <QSqlDatabase>

namespace bolsas {

// An occupation as its checks see it: the scholarship (0 when the save makes
// it), its number (0 while new), the holder and the period (a null end runs
// on).
struct PeriodoOcupacao
{
    qlonglong bolsa = 0;
    qlonglong ocupacao = 0;
    qlonglong pessoa = 0;
    QDate inicio;
    QDate fim;
};

// The occupation lies within its own scholarship's period and overlaps no
// other occupation of it; no open occupation of it remains. A scholarship the
// save makes from the occupation's dates passes.
bool VerificaDataOcupacao(const QSqlDatabase& db, const PeriodoOcupacao& o);
// Another occupation of the scholarship shares a day with the occupation's
// period (an open end runs on).
bool OcupacaoSobreposta(const QSqlDatabase& db, const PeriodoOcupacao& o);
// The occupation lies within its own scholarship's period.
bool VerificaDataBolsa(const QSqlDatabase& db, const PeriodoOcupacao& o);
// The holder has a scholarship bond (of any system) running on or after the
// occupation's start.
bool PessoaJaCadastrada(const QSqlDatabase& db, const PeriodoOcupacao& o);
// An earlier holder of the scholarship ends on or after the new start.
bool InicioAntesDoFimAnterior(const QSqlDatabase& db, const PeriodoOcupacao& o);
// An attendance period of the occupation ends after the occupation's end.
bool FrequenciaAposFim(const QSqlDatabase& db, const PeriodoOcupacao& o);
// A payment was made for the occupation.
bool OcupacaoPaga(const QSqlDatabase& db, qlonglong bolsa, qlonglong ocupacao);

} // namespace bolsas
