#pragma once

#include <QString>

namespace components {

enum class TCheckDocMode { moCPF, moCGC, moAutoDetect };

// Checks a CPF (11 digits) or a CNPJ (14 digits) by its two check digits and
// gives it back formatted. Assigning Input validates at once.
class TCheckDoc
{
public:
    QString About() const { return m_about; }
    void setAbout(const QString& about) { m_about = about; }

    QString Input() const { return m_input; }
    void setInput(const QString& input);
    TCheckDocMode Mode() const { return m_mode; }
    // A different mode validates the current input again.
    void setMode(TCheckDocMode mode);

    // The formatted number when valid; the cleaned digits when only the check
    // digits are wrong; empty for a wrong length or a non-digit (and, in
    // auto-detection, whenever the CNPJ attempt fails on the length).
    QString Output() const { return m_output; }
    bool Result() const { return m_result; }

private:
    void Valida();

    QString m_about;
    QString m_input;
    TCheckDocMode m_mode = TCheckDocMode::moCPF;
    QString m_output;
    bool m_result = false;
};

} // namespace components
