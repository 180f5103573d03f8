#pragma once

// Bands the transcripts share: the page top, the activity column headings
// and rows, the rule under the rows and the signature lines.

#include "platform/db/dataset.h"
#include "platform/report/report.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace relgeral {

// A date as the engines hand it over (a date, a date-time or its text) in
// the transcripts' form "dd/MM/yyyy"; empty for none.
QString DataHistorico(const QVariant& data);

// The top of every page of a transcript: the unit and the program, the
// student's name and card (and what `aoLadoDoCartao` adds on that line), and
// the library's debt warning while `*debito` holds: under the name, or, with
// `avisoAcima`, above it, the name's line closing up without it.
struct TopoHistorico
{
    std::function<QString()> orgao, programa, nome;
    const qlonglong* cartao = nullptr;
    const bool* debito = nullptr;
    bool avisoAcima = false;
    std::vector<report::Control> aoLadoDoCartao;
};

// The band, linked under the report's page header.
report::Band& BandaTopo(report::Report& relatorio, TopoHistorico topo);

// One heading over an activity column; a second line when `titulo2` is not empty.
struct TituloColuna
{
    const char* nome;
    const char* titulo;
    const char* titulo2;
    double x;
};

// The headings, as labels named prefixo + nome (prefixo + "2" + nome for
// the second line), in a child band of two lines.
std::shared_ptr<report::Band> BandaTitulos(const QString& banda, const QString& prefixo,
                                           const QList<TituloColuna>& titulos);

// The identity document and the CPF (eleven digits, zeros in front) of the
// header row, opening the identification's first line.
void IdentidadeECPF(report::Band& identificacao, db::DataSet& cabecalho);

// The link's registrations, one "Data: date - name" line each.
std::shared_ptr<report::Band> BandaSituacoes(db::DataSet& situacoes, double largura);

// "Secretaria" and "Coordenador" under their lines, across the width.
std::shared_ptr<report::Band> BandaAssinaturas(double largura);

// The activity rows: a sub-detail over the dataset whose rows alternate
// white and light grey (the "QRShapeFundo" rectangle, shown on odd rows),
// with the headings over them and again, after `topo`, on the pages they go
// on to while `emAtividades` says rows remain. The heading named "Atividade"
// takes its caption here.
std::shared_ptr<report::Band> BandaAtividades(db::DataSet& linhas, double largura, double altura,
                                              const QList<TituloColuna>& titulos,
                                              report::Band& topo, bool& emAtividades);

// A double rule under the last activity row of each page: the band notes
// in `regua` where each of its rows ended (-1: none on this page) and the
// report draws the rule there as the page closes.
void ReguaAtividades(report::Report& relatorio, report::Band& atividades, double& regua);

// The lines under an activity row (teachers, equivalences), one each, in
// its memo `memo`: the row of height `altura` grows to hold them and its
// colour covers them; every other row (counted in `cor`) is grey.
void LinhasSobAtividade(report::Band& linha, const QString& memo, const QStringList& linhas,
                        double altura, int& cor);

// A cell of an activity row, "QRDBText" + nome, from x up to the next column.
report::Control Celula(const char* nome, std::function<QString()> texto, double x, double fim);

// "2006012" as "2006/01".
QString PeriodoDoCodigo(const QString& codigo);
// The row's name, with " - " and its class subtitle when it has one.
QString NomeComSubtitulo(db::DataSet& linhas);
// A whole number, or "-" for none.
QString NumeroOuTraco(const db::Field& campo);
// The attendance with two decimals in the program's form ("87,50"), or "-"
// for none.
QString FrequenciaOuTraco(const db::Field& campo);

} // namespace relgeral
