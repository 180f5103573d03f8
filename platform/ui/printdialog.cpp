/*
 * Carries PrintSettings into a QPrinter and, by way of Qt's print dialog, back out again.
 * choosePrinter loads the proposal into a temporary printer with setUpPrinter, lets the dialog
 * edit that printer, and reads the settings back from it only after acceptance. setUpPrinter
 * leaves the page range alone; choosePrinter adds it for the dialog.
 */
#include "platform/ui/printdialog.h"

#include "platform/ui/widgets.h"
#include "platform/util/seam.h"

#include <QPrintDialog>
#include <QPrinter>

namespace ui {

PrintDialogProvider& PrintDialogProvider::instance()
{
    return util::SeamSlot<PrintDialogProvider, QtPrintDialogProvider>::get();
}

std::unique_ptr<PrintDialogProvider>
PrintDialogProvider::setInstance(std::unique_ptr<PrintDialogProvider> provider)
{
    return util::SeamSlot<PrintDialogProvider, QtPrintDialogProvider>::replace(std::move(provider));
}

void setUpPrinter(QPrinter& printer, const PrintSettings& settings)
{
    // A file wins over a printer name when both are set. With neither, the printer stays on the
    // default that QPrinter picked.
    if (!settings.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(settings.outputFile);
    } else if (!settings.printerName.isEmpty()) {
        printer.setPrinterName(settings.printerName);
    }
    printer.setCopyCount(settings.copies);
}

bool QtPrintDialogProvider::choosePrinter(PrintSettings& settings, int pageCount)
{
    QPrinter printer;
    setUpPrinter(printer, settings);
    // A range that starts at 0 or runs backwards, such as 5 to 3, is not proposed.
    if (settings.fromPage > 0 && settings.toPage >= settings.fromPage) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(settings.fromPage, settings.toPage);
    }

    QPrintDialog dialog(&printer, dialogParent());
    if (pageCount > 0)
        dialog.setMinMax(1, pageCount);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    settings.printerName = printer.printerName();
    settings.outputFile =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    settings.copies = printer.copyCount();
    const bool range = printer.printRange() == QPrinter::PageRange;
    settings.fromPage = range ? printer.fromPage() : 0;
    settings.toPage = range ? printer.toPage() : 0;
    return true;
}

} // namespace ui
