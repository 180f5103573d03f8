#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QPrinter;

namespace ui {

// What the print dialog decides: the printer and which pages how often.
struct PrintSettings
{
    QString printerName; // empty: the system's default printer
    int copies = 1;
    int fromPage = 0; // 0 and 0: every page
    int toPage = 0;
    QString outputFile; // set: the pages go to this PDF file instead of a printer

    bool operator==(const PrintSettings&) const = default;
};

// Sets the printer up as the dialog decided (printer or PDF file, copies).
void setUpPrinter(QPrinter& printer, const PrintSettings& settings);

class PrintDialogProvider
{
public:
    virtual ~PrintDialogProvider() = default;

    // Asks where and what to print. settings come in as the proposal and hold
    // the choice afterwards; pageCount bounds the page range (0: unknown).
    // False when the user cancelled; settings are then unchanged.
    virtual bool choosePrinter(PrintSettings& settings, int pageCount) = 0;

    // The program's provider; by default QPrintDialog.
    static PrintDialogProvider& instance();
    // Replaces the program's provider (tests) and returns the previous one;
    // nullptr restores the default.
    static std::unique_ptr<PrintDialogProvider>
    setInstance(std::unique_ptr<PrintDialogProvider> provider);
};

class QtPrintDialogProvider : public PrintDialogProvider
{
public:
    bool choosePrinter(PrintSettings& settings, int pageCount) override;
};

} // namespace ui
