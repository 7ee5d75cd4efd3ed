/*
 * Keeps one replaceable Services object and implements both variants. services() hands out the
 * current object, and setServices swaps it and returns the old one. The desktop variant opens
 * modal Qt dialogs parented to the active window and blocks until the user answers.
 * RecordingServices only stores its arguments in public fields and answers from other fields, so a
 * test sets those fields before the calls and inspects them afterwards.
 */
#include "widgets/services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace kelvara {

namespace {
// The function-local static is built on first use, so services() works even when called during
// static initialisation; it starts as the desktop variant.
std::unique_ptr<Services>& slot() {
    static std::unique_ptr<Services> current = std::make_unique<Services>();
    return current;
}
} // namespace

Services& services() { return *slot(); }

// A reference taken from services() before the swap now refers to the returned object and stays
// valid only while the caller keeps it.
std::unique_ptr<Services> setServices(std::unique_ptr<Services> replacement) {
    // Null becomes a fresh desktop object, which keeps services() from ever dereferencing an empty
    // slot.
    if (!replacement) replacement = std::make_unique<Services>();
    std::unique_ptr<Services> previous = std::move(slot());
    slot() = std::move(replacement);
    return previous;
}

QString defaultMessageTitle() {
    QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Kelvara") : name;
}

void Services::messageBox(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? defaultMessageTitle() : title, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool Services::askYesNo(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? defaultMessageTitle() : title, text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // With No as both default and escape button, Enter, Esc and closing the box all return false.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString Services::openFileName(const QString& caption, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString Services::saveFileName(const QString& caption, const QString& folder, const QString& filter,
                               const QString& selectedFilter) {
    // getSaveFileName takes a non-const QString pointer, hence the local copy; passing nullptr
    // when it is empty lets the dialog preselect its first filter.
    QString selected = selectedFilter;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, folder, filter,
                                        selected.isEmpty() ? nullptr : &selected, QFileDialog::DontConfirmOverwrite);
}

bool Services::printDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool Services::startEditor(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void Services::setBusy(bool busy) {
    // Qt stacks override cursors and each restore pops one, so calls must pair. A false with no
    // cursor pushed does nothing.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void RecordingServices::messageBox(const QString& text, const QString& title) {
    messages.append({text, title});
}

bool RecordingServices::askYesNo(const QString& text, const QString& title) {
    questions.append({text, title});
    return answer;
}

QString RecordingServices::openFileName(const QString&, const QString&, const QString&) {
    return nextFileName;
}

QString RecordingServices::saveFileName(const QString&, const QString& folder, const QString& filter,
                                        const QString& selectedFilter) {
    ++saveDialogs;
    lastFolder = folder;
    lastFilter = filter;
    lastSelectedFilter = selectedFilter;
    return nextFileName;
}

bool RecordingServices::printDialog(QPrinter& printer) {
    // Counted even when the dialog declines.
    ++printDialogs;
    if (!printAccepts) return false;
    // With printToFile empty the printer's output settings are left as they were; only the copy
    // count is set.
    if (!printToFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToFile);
    }
    printer.setCopyCount(printCopies);
    return true;
}

bool RecordingServices::startEditor(const QString& path) {
    editorPaths.append(path);
    return editorStarts;
}

void RecordingServices::setBusy(bool busy) {
    ++busyCalls;
    // Balanced true/false pairs leave 0; a negative value means more releases than requests.
    busyDepth += busy ? 1 : -1;
}

} // namespace kelvara
