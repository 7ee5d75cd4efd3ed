#pragma once
// The oscillator table of the "ELF data" page as a view: its boxes (w0, A0,
// gamma and alpha of rows 1 to 20, ac, bc, the energy gap and the refractive
// index) filled from a model, read back into one with each box's problem, and
// the boxes that cannot be used tinted, their reason in the tool tip. A box
// too narrow for its text shows the whole text in its tool tip.
#include <QString>
#include <array>

#include "shared/oscillator_model.h"

class QLineEdit;

namespace kelvara {

class TextBox;

class OscillatorTable {
public:
    static constexpr int kRows = OscillatorModelValues::kMaxOscillators;

    // The boxes, placed by the page (rows 1..kRows).
    std::array<TextBox*, kRows + 1> w0{};
    std::array<TextBox*, kRows + 1> a0{};
    std::array<TextBox*, kRows + 1> gamma{};
    std::array<TextBox*, kRows + 1> alfa{};
    TextBox* ac = nullptr;
    TextBox* bc = nullptr;
    TextBox* gap = nullptr;
    TextBox* index = nullptr;

    // Every box from `model` (the rows below it emptied), each value as the
    // shortest text that reads back as the value itself. While it fills, the
    // program-wide guard Module1::FillingBoxes is raised and the change
    // handlers stay quiet (Filling).
    void Fill(const ModelView& model);
    // The rows 1..NumOsc from `model`, quietly; the boxes below are left.
    void FillRows(const ModelView& model);
    // The A0 boxes of rows 1..NumOsc from `model`, quietly.
    void FillA0(const ModelView& model);
    // Code is writing the boxes: Module1::FillingBoxes is raised.
    static bool Filling();

    // Reads the boxes into `model`, marking every box that holds no usable
    // value and unmarking the others. The model ends at the first row whose
    // boxes are all empty; a row below it is not part of the model, and a row
    // that holds a value but no w0 cannot be used. Returns the first problem
    // (empty when the whole model can be used), also kept as Problem().
    QString Read(OscillatorModelValues& model);
    const QString& Problem() const { return problem_; }
    // Whether the first row's w0 box is empty (no oscillator typed).
    bool NoOscillator() const;

    // Room a one-line box takes around its text (frame and margins): the
    // layout sizes the boxes by it, and a box is too narrow for its text by it.
    static constexpr int kBoxPadding = 10;
    // The tool tip of a box that is not marked: its whole text while the box
    // is too narrow for it, else none.
    static void FitToolTip(QLineEdit* box);
    // The same for every box (after the layout changed their widths).
    void FitToolTips() const;
    // A box that loses the focus shows its text from the start, as a box the
    // program fills does (the page sets this up for every box).
    static void ShowStartOnFocusOut(QLineEdit* box);

private:
    // Rows 1..NumOsc from `model` (the caller raises the guard).
    void ShowRows(const ModelView& model);

    QString problem_;
};

} // namespace kelvara
