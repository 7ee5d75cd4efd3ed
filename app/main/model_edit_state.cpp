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
    if (!tableUsable_) return Show::Nothing;
    if (M::NumOsc == 0 && M::ModelSource.path.isEmpty()) return Show::Nothing; // no model yet
    if (!UnusableModelMessage(ProgramModel()).isEmpty()) return Show::Nothing;
    return Show::Model;
}

void ModelEditState::Adopt() {
    namespace M = Module1;
    const bool changedFromThisFile = M::ModelSource.changedInTable && M::ModelSource.path == file_;
    if (!changedFromThisFile) origin_ = CopyOfModel(ProgramModel());
    file_ = M::ModelSource.path;
    nameTyped_ = false;
    tableUsable_ = true;
    Seen();
}

void ModelEditState::TableRead(bool usable) { tableUsable_ = usable; }

void ModelEditState::UseTableModel(const OscillatorModelValues& model) {
    namespace M = Module1;
    StoreModel(model, M::W0, M::A0, M::Gamma, M::Alfa, M::Egap, M::RefIndex, M::NumOsc, M::Core_ac, M::Core_bc);
    M::ModelSource = {file_, !SameModel(ViewOf(model), ViewOf(origin_)), M::ModelSource.reads};
    tableUsable_ = true;
    Seen();
}

void ModelEditState::Saved(const QString& path) {
    namespace M = Module1;
    file_ = path;
    origin_ = CopyOfModel(ProgramModel());
    M::ModelSource = {path, false, M::ModelSource.reads};
    Seen();
}

bool ModelEditState::MaySortInto(const QString& path) const {
    if (nameTyped_) return true;
    return !file_.isEmpty() && QDir::cleanPath(path) == QDir::cleanPath(file_);
}

} // namespace kelvara
