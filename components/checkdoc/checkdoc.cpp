/*
 * Checks CPF and CNPJ numbers by their two modulo 11 check digits. Both setters lead to Valida,
 * which passes the stored input to ValidaTipo with the rules of the current mode; there separators
 * are dropped, length and digits tested, both check digits compared and the mask applied. Result
 * and output come from the same attempt.
 */
#include "components/checkdoc/checkdoc.h"

#include <algorithm>
#include <array>
#include <span>

namespace components {

namespace {

struct Tipo
{
    int digitos;
    // Weights of the first and of the second check digit, left to right.
    std::span<const int> pesos1;
    std::span<const int> pesos2;
    const char* mascara; // '#' stands for a digit
};

constexpr std::array<int, 9> kPesosCpf1{10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 10> kPesosCpf2{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 12> kPesosCnpj1{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 13> kPesosCnpj2{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

const Tipo kCpf{11, kPesosCpf1, kPesosCpf2, "###.###.###-##"};
const Tipo kCnpj{14, kPesosCnpj1, kPesosCnpj2, "##.###.###/####-##"};

// The size of pesos also picks the digit tested, the one right after those weighted. For
// 11144477735 the nine CPF weights give 162, remainder 8, so index 9 must be 3; the ten weights
// take in that 3, give 204, remainder 6, and index 10 must be 5.
bool DigitoConfere(const QString& numero, std::span<const int> pesos)
{
    int soma = 0;
    for (size_t i = 0; i < pesos.size(); ++i)
        soma += numero.at(int(i)).digitValue() * pesos[i];
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits.
    const int digito = resto < 2 ? 0 : 11 - resto;
    return numero.at(int(pesos.size())).digitValue() == digito;
}

QString Formata(const QString& numero, const char* mascara)
{
    QString saida;
    int i = 0;
    for (const char* c = mascara; *c; ++c)
        saida += *c == '#' ? numero.at(i++) : QChar::fromLatin1(*c);
    return saida;
}

// Sets saida as the rules say and returns whether the number is valid.
bool ValidaTipo(const QString& entrada, const Tipo& tipo, QString& saida)
{
    saida.clear();
    for (const QChar c : entrada)
        if (c != u'.' && c != u'-' && c != u'/' && c != u' ')
            saida += c;
    const bool soDigitos =
        std::all_of(saida.cbegin(), saida.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Has to come before DigitoConfere, which indexes by the weights and counts on real digits.
    if (saida.size() != tipo.digitos || !soDigitos) {
        saida.clear();
        return false;
    }
    if (!DigitoConfere(saida, tipo.pesos1) || !DigitoConfere(saida, tipo.pesos2))
        return false;
    saida = Formata(saida, tipo.mascara);
    return true;
}

} // namespace

void TCheckDoc::setInput(const QString& input)
{
    m_input = input;
    Valida();
}

void TCheckDoc::setMode(TCheckDocMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Valida();
}

void TCheckDoc::Valida()
{
    switch (m_mode) {
    case TCheckDocMode::moCPF:
        m_result = ValidaTipo(m_input, kCpf, m_output);
        break;
    case TCheckDocMode::moCGC:
        m_result = ValidaTipo(m_input, kCnpj, m_output);
        break;
    case TCheckDocMode::moAutoDetect:
        // The CNPJ attempt starts again from m_input and replaces what the CPF attempt left in
        // m_output.
        m_result = ValidaTipo(m_input, kCpf, m_output) || ValidaTipo(m_input, kCnpj, m_output);
        break;
    }
}

} // namespace components
