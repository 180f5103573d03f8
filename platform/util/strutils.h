#pragma once

#include <QChar>
#include <QString>

namespace util {

// Text routines shared by the clause engine, the search and sort components and
// many windows. Positions are 1-based; 0 means "not found".

// A set of delimiter characters: each character of the text is one member.
using Delimitadores = QString;

// A word of ExtraiPalavraPos and the position where it starts (0 when absent).
struct PalavraPos
{
    QString palavra;
    int posicao = 0;
};

// Field n (0-based) of the text split by the delimiter text; empty when the
// text has fewer than n delimiters.
QString ExtraiCampo(int n, const QString& texto, const QString& delimitador);
// Upper-case LIKE key of the first n characters (all for n = 0): blanks and
// letters A-Z are kept, anything else becomes "_". A blank text gives "".
QString TextoParaChave(int n, const QString& texto);
// Every occurrence replaced, left to right; the inserted text is not searched again.
QString SubstituiTexto(const QString& texto, const QString& busca, const QString& novo);
// The same, ignoring case in the comparison.
QString SubstituiTudo(const QString& texto, const QString& busca, const QString& novo);
int PosicaoAPartirDe(const QString& busca, const QString& texto, int inicio);
int PosicaoSemCaixa(const QString& busca, const QString& texto, int inicio);
// Characters de..ate, both included.
QString CopiaIntervalo(const QString& texto, int de, int ate);
// Every line indented by n blanks (lines end in CR LF).
QString IndentaTexto(const QString& texto, int n);
QString RepeteCaractere(QChar c, int n);

// Words are maximal runs of characters outside the delimiter set.
int ContaPalavras(const QString& texto, const Delimitadores& delimitadores);
int PosicaoPalavra(int n, const QString& texto, const Delimitadores& delimitadores);
QString ExtraiPalavra(int n, const QString& texto, const Delimitadores& delimitadores);
PalavraPos ExtraiPalavraPos(int n, const QString& texto, const Delimitadores& delimitadores);
// True when one of the words equals the word exactly (case-sensitive).
bool PalavraPresente(const QString& palavra, const QString& texto,
                     const Delimitadores& delimitadores);

// The text between two quote characters, each inner one doubled.
QString AspasAnsi(const QString& texto, QChar aspa);
// The reverse of AspasAnsi for a text that starts with the quote; any other
// text comes back unchanged.
QString RetiraAspas(const QString& texto, QChar aspa);

} // namespace util
