/*
 * Tracks the oscillator page's model against the program-wide Module1 model. Seen records the
 * model source's read count, path and values, and WhenShown compares the current ones with that
 * record to tell whether the table must be refilled. Adopt, UseTableModel and Saved update the
 * table's file and origin model. Each ends with Seen, so a change the page made itself does not
 * cause a refill.
 */
#include "main/model_edit_state.h"

#include <QDir>

#include "shared/model_arithmetic.h"
#include "state/module1.h"

namespace kelvara {

ModelEditState::ModelEditState() { Seen(); }

void ModelEditState::Seen() {
    seenReads_ = Module1::ModelSource.reads;
    seenPath_ = Module1::ModelSource.path;
    seenModel_ = ModelValues(ProgramModel());
}

ModelEditState::Show ModelEditState::WhenShown() const {
    namespace M = Module1;
    if (M::ModelSource.reads != seenReads_ || M::ModelSource.path != seenPath_ ||
        ModelValues(ProgramModel()) != seenModel_)
        return Show::Refill;
    if (!TableUsable()) return Show::Nothing;
    if (M::NumOsc == 0 && M::ModelSource.path.isEmpty()) return Show::Nothing; // no model yet
    if (!UnusableModelMessage(ProgramModel()).isEmpty()) return Show::Nothing;
    return Show::Model;
}

void ModelEditState::Adopt() {
    namespace M = Module1;
    // Keeping the origin here lets a later UseTableModel still compare the table against the
    // values the file had.
    const bool changedFromThisFile = M::ModelSource.changedInTable && M::ModelSource.path == file_;
    if (!changedFromThisFile) origin_ = CopyOfModel(ProgramModel());
    file_ = M::ModelSource.path;
    typedName_.clear();
    SetTableProblem(QString());
    Seen();
}

void ModelEditState::TableRead(const QString& problem) {
    // A usable table ends the refusal once it is the model in use
    // (UseTableModel, or Adopt for a table filled from it).
    if (!problem.isEmpty()) SetTableProblem(problem);
}

void ModelEditState::UseTableModel(const OscillatorModelValues& model) {
    SetModelInUse(model, {file_, !SameModel(ViewOf(model), ViewOf(origin_)), Module1::ModelSource.reads});
    Seen();
}

void ModelEditState::Saved(const QString& path) {
    file_ = path;
    origin_ = CopyOfModel(ProgramModel());
    SetModelInUse(origin_, {path, false, Module1::ModelSource.reads});
    Seen();
}

bool ModelEditState::IsOwnFile(const QString& path) const {
    // Cleaned paths make "dir/./m.txt" equal "dir/m.txt"; with no file yet, no path matches.
    return !file_.isEmpty() && QDir::cleanPath(path) == QDir::cleanPath(file_);
}

} // namespace kelvara
