#pragma once
// Saving one result array as a result file in a window's browser folder: the
// toolkit's writer (five header lines the page gives, the program-wide
// oscillator model, the result line, "@" and the two columns), then the
// window's file list refreshed.
//
// An empty file name, one of blanks only and one that holds a path separator
// or ".." are refused
// with a message that names the box "File name"; a file that cannot be
// written is reported with its path, the system's reason and what to do
// (SaveFailureMessage). An existing file is replaced only after the user
// said yes (MayReplace).
#include <QString>
#include <QStringList>
#include <array>

#include "platform/checked_array.h"

namespace kelvara {

class WindowSurface;

// The five header lines of a result file; each page builds its own from its
// boxes.
using HeaderLines = std::array<QString, 5>;

// Writes `curve` as the result file `fileName` in the window's browser folder,
// under `header` and `resultLine`, with the program-wide oscillator model.
// Returns false when nothing was written (the user has been told why).
bool SaveResultFile(WindowSurface& window, const QString& fileName, const SingleArray& curve, const HeaderLines& header,
                    const QString& resultLine);

// The same for a curve whose first point lies at its own first energy
// (element 2; the photoemission curves start at their lowest loss), under any
// number of header lines (at most 20): the rows give the curve's true losses
// E0, E0 + dE, ... . A main-window curve (E0 = dE) gets the rows dE, 2 dE,
// ... that SaveResultFile writes.
bool SaveResultFileFromFirstEnergy(WindowSurface& window, const QString& fileName, const SingleArray& curve,
                                   const QStringList& header, const QString& resultLine);

// Whether a typed file name may be used: not empty nor blanks only, no folder
// part, no "..".
bool IsPlainFileName(const QString& name);
// The message that refuses a typed file name that is empty, blank or not plain.
QString RefusedFileNameMessage(const QString& name);

// Whether a save may write `path`: yes where nothing is there; where a file
// is (or a link), the user is asked first, naming the path: Yes replaces it,
// No (the default) keeps it, and the user is told that nothing was written.
// Every save of either window asks so, except the oscillator page writing
// its model back into the file the model was read from or last saved to.
bool MayReplace(const QString& path);
// The question and the answer to a No, for `path`.
QString ReplaceQuestion(const QString& path);
QString NotReplacedMessage(const QString& path);

// The message for every save that failed: what was to be saved ("model",
// "result file", ...), the path, the reason the system gave and what to do:
// save into another folder or under another name, typed in the box captioned
// `nameBox`; with no caption, both are chosen in the save dialog. E.g.
// "The model could not be saved in\n<path>\n\n<reason>\n\nSave into another
// folder (choose it in the folder list) or under another name (type it in the
// box \"File name\")."
QString SaveFailureMessage(const QString& what, const QString& path, const QString& reason,
                           const QString& nameBox = QString());

} // namespace kelvara
