#pragma once
// What the oscillator page knows about the model it edits, apart from its
// widgets: the file the table's model came from and the values it had there,
// whether the table has changed that model, whether the table holds text that
// is not a usable model yet, and the file name the user typed for it.
// It decides what the page shows when it is shown and which files a save may
// write without asking, and it is the one place where the page changes the
// program-wide model and its record (through SetModelInUse and
// SetTableProblem, shared/oscillator_model.h).
#include <QString>
#include <vector>

#include "shared/oscillator_model.h"
#include "state/module1.h"

namespace kelvara {

class ModelEditState {
public:
    // Takes the model in use now as the one the table holds.
    ModelEditState();

    // What the page does when it is shown.
    enum class Show {
        Refill,  // another model was read, or the model in use changed elsewhere:
                 // the table is filled from the model in use (then Adopt)
        Model,   // the table holds the model in use: its loss function is plotted
        Nothing, // the table holds text that cannot be used yet, or there is no
                 // usable model: no curve
    };
    Show WhenShown() const;

    // The table was filled from the model in use (a read on the page, or
    // Refill): the model's file becomes the table's, and its values the
    // origin, unless the table itself changed the model from that same file.
    void Adopt();
    // The table's text was read back: the first box the model cannot take
    // (empty: the table holds a usable model). While there is one, no
    // calculation runs.
    void TableRead(const QString& problem);
    // The table's model becomes the model in use, recorded as its file's
    // model, changed in the table when it differs from the origin.
    void UseTableModel(const OscillatorModelValues& model);
    // The model in use was written to `path`: that file is the table's now.
    void Saved(const QString& path);
    // The user typed into "File name": `text` is a name for this model.
    void NameTyped(const QString& text) { typedName_ = text; }

    // Whether `path` is the file the table's model was read from or last
    // saved to: the page writes the model back there without asking.
    bool IsOwnFile(const QString& path) const;
    // Whether "File name" holding `text` still holds what the user typed for
    // this model (a click in the file list or a read writes another text).
    bool HoldsTypedName(const QString& text) const { return !typedName_.isEmpty() && text == typedName_; }

    const QString& File() const { return file_; }
    // No box of the table is refused (the program-wide table problem, which
    // a read in either window ends as well).
    bool TableUsable() const { return Module1::TableProblem.isEmpty(); }

private:
    // The model in use as the table knows it.
    void Seen();

    QString file_;
    OscillatorModelValues origin_;
    QString typedName_;
    int seenReads_ = 0;
    QString seenPath_;
    std::vector<float> seenModel_;
};

} // namespace kelvara
