#pragma once
// The "ELF data" page (page 4 of Form1): the oscillator model editor.
//
// A table of 20 rows (w0, A0, gamma, alpha), as many oscillators as a model
// holds, in a scroll area where the page is too low for all of them; the
// core-excitation parameters ac and bc, the energy gap, the refractive
// index, the sum-rule value
//   KK-sum = sum over the oscillators of A0/w0^2 + 1/n^2   (1 for a complete
//   model)
// and the number of oscillators. "Read" fills the table from the model file
// selected in the file browser, "Save" writes the table to the file named in
// txtELFFilename, "Sort osc" orders the rows by w0, the rescale button divides
// every A0 by the sum, and "Plot ELF" draws the loss function of the model.
// "File name" names the file "Save" writes (in the folder list's folder); a
// read fills it with the name of the model's file, wherever it was read.
// "Save" replaces an existing file only after a yes, except the model's own
// file (read from or last saved to). "Sort osc" writes the sorted model only
// into that file (while the folder list and "File name" still point at it) or
// under the name typed for it while "File name" still holds that text (with
// the question where that file exists); otherwise the rows are sorted,
// nothing is written, and the user is told that the sorted model is not saved
// yet. Rows in order of w0 already are no change: nothing is written.
//
// Every keystroke in a box of the table rebuilds the program-wide model from
// the table, re-plots the loss function and shows the new sum, so that every
// calculation runs on the values the table shows. While code fills the table
// (OscillatorTable::Filling) the change handlers stay quiet.
//
// Shown again, the page shows the model in use as a read on it does when
// another model was read, or the model changed elsewhere, since it was last
// shown; otherwise it keeps what the user typed, usable or not, and plots the
// loss function of its model, or nothing while the table cannot be used.
//
// A box whose value the dielectric function cannot use (text that is not a
// number, a w0, gamma or refractive index of 0 or less, a negative A0, an
// empty box in a row that holds a value) is tinted, and its tool tip says
// what is wrong. While any box is so marked an edit leaves the program-wide
// model as it was (a file read is in use as read), the count shows that
// model, the sum box stays empty and the plot shows no curve of the table;
// "Save", the rescale and "Plot ELF" name the box and do nothing, and every
// calculation of either window is refused naming the box
// (TableRefusalMessage, shared/oscillator_model.h) until the box is corrected
// or a model file is read. The rule (ModelValueProblem) is the one that
// refuses a calculation on a model read from a file.
//
// What the page knows about its model (the file it came from, its values
// there, whether the table changed it, whether the table holds text that is
// not a usable model yet) is kept by ModelEditState (main/model_edit_state.h),
// which decides what the page shows when it is shown and where "Sort osc"
// may write; the boxes are an OscillatorTable (main/oscillator_table.h); the
// page's widgets are built and placed in elf_page_layout.cpp.
#include <QObject>
#include <QRect>
#include <array>

#include "main/model_edit_state.h"
#include "main/oscillator_table.h"
#include "shared/oscillator_model.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace kelvara {

class Form1;
class Frame;
class TextBox;

// "Plot ELF": Estep and Emax from the page's boxes txtE_step and txtE_max
// (found by name below the form), then the loss-function plot of the
// program-wide model in the main window's plot (PlotModelLossFunction). Raises
// a run-time error for a box that is absent or not a number, a zero step or a
// missing library; the callers decide how it is reported.
void cmdPlotELF_Click(Form1& form);

class ElfPage : public QObject {
    Q_OBJECT
public:
    static constexpr int kRows = 20; // every oscillator a model may hold

    explicit ElfPage(Form1& form);

    // ---- buttons -----------------------------------------------------------
    void cmdReadELFdata_Click();
    // Returns false when nothing was saved (the user has been told why).
    bool cmdSaveELFdata_Click();
    void cmdAutoRescaleInt_Click();
    void cmdSortOscillators_Click();
    void cmdTypicalRefrIndexValues_Click();
    void cmdWhatIsKK_SumRule_Click();
    void cmdPlotELF_Click();

    // ---- change handlers (the row index is not used) ------------------------
    void txtw0_Change(int index);
    void txtA0_Change(int index);
    void txtgamma_Change(int index);
    void txtE_Gap_Change();
    void txtRef_Index_Change();

    // ---- the model between table and arrays --------------------------------
    // Rebuilds the program-wide model from the boxes and the table (rows up to
    // the first row whose four boxes are empty), shows the count, plots the
    // loss function and shows the sum rule. Returns whether the model was rebuilt: false when a
    // box of the model holds no usable value; every such box is then marked,
    // the model is left as it was, the sum box emptied and the table's curve
    // cleared.
    // A failing plot (the grid boxes, the library) leaves the plot empty; the
    // sum is shown all the same.
    bool UpdateELFdata();
    // UpdateELFdata, then the model written to `path`: without a question
    // into the model's own file (read from or last saved to), into any other
    // file that exists only after the user said yes (MayReplace). Returns
    // false (after telling the user) when the table does not hold a complete
    // model, the user said no, or the file cannot be written.
    bool SaveELFdata(const QString& path);

    // The thin-film page's read without hiding its plot frame (not invoked by
    // any control), and the change handler of an alpha box.
    void ReadELFForThinFilm();
    void UpdateModelOnAlfaEdit(int index);

    // The table's boxes, rows 1..20.
    TextBox* txtw0(int i) const;
    TextBox* txtA0(int i) const;
    TextBox* txtgamma(int i) const;
    TextBox* txtalfa(int i) const;

    static QString TypicalRefrIndexText();
    static QString KKSumRuleText();

private:
    // The path "File name" names in the browser's folder; empty for a name
    // that is not plain, after telling the user why and `nothingWritten`.
    QString NamedPath(const QString& nothingWritten) const;
    // The browser lists a file just written.
    void RefreshBrowser();
    // Builds the page's widgets and connects them (elf_page_layout.cpp).
    void build();
    // Places the page's controls for the font and the room the start-up
    // layout left: number boxes wide enough for their numbers, nothing
    // covering anything else. While the page is shown its info frame moves
    // right of the controls when they would reach into it
    // (elf_page_layout.cpp).
    void layout();
    // Showing the page: layout, then ShowWhenShown.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // As ModelEditState decides: the table filled from the model in use (its
    // file named in "File name"), as a read on this page fills it; or the
    // table kept as the user left it, with the curve of the model it holds or
    // none.
    void ShowWhenShown();
    // The table filled from the program-wide model and taken as its model;
    // the count, the sum and the curve of that model.
    void ShowModelInUse();
    // The table scrolled to its first row (elf_page_layout.cpp).
    void ShowFirstRow();
    // The table read back (each box marked) into `model`; the edit state told
    // whether it is usable. Returns the first problem (empty: usable).
    QString ReadTable(OscillatorModelValues& model);
    // The count of the model in use, its sum and the loss-function curve.
    void ShowSumAndPlot();
    // For a table that cannot be used: the count of the model in use, no
    // sum, and the plot cleared when `clearPlot` (the table's curve was shown).
    void ShowNoSum(bool clearPlot);
    void ShowCount();
    // The body of every change handler of the table (w0, A0, gamma, alpha, ac,
    // bc, gap, index): UpdateELFdata, unless code is filling the table.
    void BoxChanged();
    // The tool tip of "File name": the whole path "Save" writes.
    void ShowSaveTarget();
    // "File name" shows `name` (code, not the user, writes it).
    void ShowFileName(const QString& name);

    Form1& form_;
    QScrollArea* rows_ = nullptr; // holds the table's boxes
    OscillatorTable table_;
    ModelEditState state_;
    TextBox* txtELFFilename = nullptr;
    TextBox* txtNELFdata = nullptr;
    TextBox* txtfsum = nullptr;
    TextBox* txtE_step = nullptr;
    TextBox* txtE_max = nullptr;
    Frame* frameCoreExcitations = nullptr;
    Frame* framePlotELF = nullptr;
    Frame* frameCheckSumRules = nullptr;
    std::array<QLabel*, 4> headers_{};
    QRect infoPlace_;               // the info frame's place of the start-up layout
    bool arrangeInfoFrame_ = false; // the page has been shown since that layout
};

} // namespace kelvara
