/*
 * Checks a typed file name, asks before replacing an existing file, writes a result array through
 * the toolkit's result-file writer and builds the messages the user sees on the way. Both save
 * functions follow the same order: refuse a bad name, build the path from the window's browser
 * folder, ask about replacing, fill header lines from index 1, write with the model from
 * ProgramModel(), report a failure, then refresh the window's file list. The refresh runs whether
 * or not the file was written.
 */
#include "shared/result_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/crlf.h"
#include "shared/oscillator_model.h"
#include "shared/page_controls.h"
#include "shared/window_surface.h"
#include "state/module1.h"
#include "toolkit/tools.h"
#include "widgets/services.h"

namespace kelvara {

bool IsPlainFileName(const QString& name) {
    // Trimming first makes a name of blanks alone count as empty; ".." is refused anywhere in the
    // name, so "a..b" is refused too.
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QStringLiteral(".."));
}

QString RefusedFileNameMessage(const QString& name) {
    // The blank case gets its own wording so the user is asked to type a name instead of being
    // told about folders.
    const QString problem = name.trimmed().isEmpty() ? QStringLiteral("type the name of the file to write.")
                                                     : QStringLiteral("a file name may not hold a folder or \"..\".");
    return BoxValueError(ErrorCode::BadFileName, QStringLiteral("File name"), name, problem).message();
}

QString SaveFailureMessage(const QString& what, const QString& path, const QString& reason, const QString& nameBox) {
    // With a caption the user is sent to that box for the new name; without one, to the save
    // dialog.
    const QString wayOut =
        nameBox.isEmpty()
            ? QStringLiteral("Save again into another folder or under another name (choose them in the save dialog).")
            : QStringLiteral("Save into another folder (choose it in the folder list) or under another name (type it "
                             "in the box \"%1\").")
                  .arg(nameBox);
    return QStringLiteral("The %1 could not be saved in").arg(what) + kCrLf + QDir::toNativeSeparators(path) + kCrLf +
           kCrLf + reason + kCrLf + kCrLf + wayOut;
}

QString ReplaceQuestion(const QString& path) {
    return QDir::toNativeSeparators(path) + kCrLf + QStringLiteral("exists already.") + kCrLf + kCrLf +
           QStringLiteral("Replace it? (Yes replaces what the file holds; No keeps it and writes nothing.)");
}

QString NotReplacedMessage(const QString& path) {
    return QStringLiteral("Nothing was written: the file") + kCrLf + QDir::toNativeSeparators(path) + kCrLf +
           QStringLiteral("keeps what it holds. Choose another name to save under.");
}

bool MayReplace(const QString& path) {
    const QFileInfo file(path);
    // QFileInfo::exists follows a link, so a link whose target is gone reads as absent; the
    // isSymLink test still makes such a path ask before it is overwritten.
    if (!file.exists() && !file.isSymLink()) return true;
    if (services().askYesNo(ReplaceQuestion(path))) return true;
    // Only a No answer gets here, and the user learns that nothing was written before the save
    // returns false.
    services().messageBox(NotReplacedMessage(path));
    return false;
}

namespace {
// Whether a typed name may be written; otherwise the user is told why.
bool AcceptFileName(const QString& name) {
    if (IsPlainFileName(name)) return true;
    services().messageBox(RefusedFileNameMessage(name));
    return false;
}

// A result file that could not be written: its folder and the typed name
// (a long one shortened), why, and what to do in the page's save frame.
void TellNotWritten(WindowSurface& window, const QString& name, const std::string& reason) {
    services().messageBox(SaveFailureMessage(QStringLiteral("result file"),
                                             window.browserFolder() + QStringLiteral("/") + ShortBoxText(name),
                                             QString::fromStdString(reason), QStringLiteral("File name")));
}
} // namespace

bool SaveResultFile(WindowSurface& window, const QString& name, const SingleArray& curve, const HeaderLines& header,
                    const QString& resultLine) {
    // The name is checked before it is joined to the folder, so a name holding a separator or ".."
    // never reaches the path or the replace question.
    if (!AcceptFileName(name)) return false;
    const QString path = window.browserFolder() + QStringLiteral("/") + name;
    if (!MayReplace(path)) return false;
    // Bounds 0..20 with the writer reading text(1..n), so header[0] goes to text(1) and element 0
    // stays unused.
    Tools_cls::TextLines text(0, 20);
    for (int i = 0; i < 5; ++i) text(i + 1) = header[static_cast<std::size_t>(i)].toStdString();
    const ModelView model = ProgramModel();
    std::string failure;
    // The loss before the first row is 0.0f, so the rows run dE, 2 dE, ... whatever the curve's
    // element 2 holds.
    const bool written = Tools().Save2col_ELF(path.toStdString(), curve, text, 5, model.NumOsc, model.W0, model.A0,
                                              model.Gamma, model.Alfa, model.RefIndex, model.Egap, model.Core_ac,
                                              model.Core_bc, resultLine.toStdString(), 0.0f, &failure);
    if (!written) TellNotWritten(window, name, failure);
    // Runs on failure as well, so the list shows the folder as it now is.
    window.refreshBrowser();
    return written;
}

bool SaveResultFileFromFirstEnergy(WindowSurface& window, const QString& name, const SingleArray& curve,
                                   const QStringList& header, const QString& resultLine) {
    if (!AcceptFileName(name)) return false;
    const QString path = window.browserFolder() + QStringLiteral("/") + name;
    if (!MayReplace(path)) return false;
    Tools_cls::TextLines text(0, 20);
    // The text array holds at most 20 lines, so with 25 header lines only the first 20 are written
    // and the rest are dropped.
    const auto lines = static_cast<int16_t>(std::min<qsizetype>(header.size(), 20));
    for (int i = 0; i < lines; ++i) text(i + 1) = header[i].toStdString();
    // The rows run E0, E0 + dE, ... by successive additions, as the curve's
    // library formed its losses. A main-window curve starts at one step
    // (E0 = dE) and gets the rows dE, 2 dE, ... that SaveResultFile writes; a
    // curve that never held a result (E0 = 0) is written the same way.
    const float lossBeforeFirst = curve(2) == 0.0f ? 0.0f : curve(2) - curve(3);
    const ModelView model = ProgramModel();
    std::string failure;
    const bool written = Tools().Save2col_ELF(path.toStdString(), curve, text, lines, model.NumOsc, model.W0, model.A0,
                                              model.Gamma, model.Alfa, model.RefIndex, model.Egap, model.Core_ac,
                                              model.Core_bc, resultLine.toStdString(), lossBeforeFirst, &failure);
    if (!written) TellNotWritten(window, name, failure);
    window.refreshBrowser();
    return written;
}

} // namespace kelvara
