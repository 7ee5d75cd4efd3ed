#include "main/elf_page.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <string>

#include "main/form1.h"
#include "platform/crlf.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "shared/calc_driver.h"
#include "shared/model_arithmetic.h"
#include "shared/oscillator_model.h"
#include "shared/page_controls.h"
#include "shared/result_file.h"
#include "state/module1.h"
#include "widgets/controls.h"
#include "widgets/guard.h"
#include "widgets/services.h"

namespace kelvara {

void cmdPlotELF_Click(Form1& form) {
    const auto box = [&form](const char* name) {
        auto* b = form.findChild<QLineEdit*>(QString::fromLatin1(name));
        if (!b) raise(ErrorCode::ObjectRequired);
        return b;
    };
    // A step or maximum that is not positive gives no curve: refused with
    // the box named, before the program-wide grid is changed.
    QLineEdit* maxBox = box("txtE_max");
    const float step = BoxPositive(box("txtE_step"));
    const float max = BoxPositive(maxBox);
    Module1::Estep = step;
    Module1::Emax = max;
    if (TooManyGridPoints(max, step)) {
        services().messageBox(TooManyPointsMessage(BoxCaption(maxBox), maxBox->text()));
        return;
    }
    PlotModelLossFunction(form);
}

namespace {

// A number written by the program shows from its first digit; a box too
// narrow for it shows the whole number in its tool tip.
void ShowText(QLineEdit* box, const std::string& text) {
    box->setText(QString::fromStdString(text));
    box->setCursorPosition(0);
    OscillatorTable::FitToolTip(box);
}

// Whether the plot grid in the two boxes holds more than 1000 points (boxes
// that are not usable numbers are left to the plot's own refusal).
bool PlotGridTooLarge(const QLineEdit* step, const QLineEdit* max) {
    try {
        const float dE = ToSingle(step->text().toStdString());
        const float top = ToSingle(max->text().toStdString());
        return dE > 0.0f && top > 0.0f && TooManyGridPoints(top, dE);
    } catch (const RuntimeError&) {
        return false;
    }
}

const QString kNoOscillator = QStringLiteral("The table holds no oscillator: nothing was written.");
const QString kFillFirstRow =
    QStringLiteral("Fill at least the first row (w0, A0, gamma, alpha) or read a model first.");
const QString kSortedNotSaved = QStringLiteral("The oscillators were sorted; the sorted model is not saved yet.");
const QString kAlreadySorted =
    QStringLiteral("The oscillators are in order of w0 already: the model is unchanged and nothing was written.");

} // namespace

ElfPage::ElfPage(Form1& form) : QObject(&form), form_(form) {
    static_assert(kRows == kOscillatorUpper, "one table row per oscillator of the model");
    static_assert(kRows == OscillatorTable::kRows, "one table row per oscillator of the model");
    setObjectName(QStringLiteral("ElfPage"));
    build();
    layout();
    connect(&form, &Form1::layoutDone, this, [this] {
        // The start-up layout has put the info frame back at its place.
        infoPlace_ = QRect();
        arrangeInfoFrame_ = form_.page(4)->isVisible();
        layout();
    });
    form.page(4)->installEventFilter(this);
    // "File name" names the file "Save" writes: its whole path in the tool tip.
    connect(txtELFFilename, &QLineEdit::textChanged, this, [this] { ShowSaveTarget(); });
    connect(form.Dir1, &DirListBox::pathChanged, this, [this] { ShowSaveTarget(); });
    ShowSaveTarget();
}

void ElfPage::ShowSaveTarget() {
    const QString name = txtELFFilename->text();
    txtELFFilename->setToolTip(IsPlainFileName(name) ? JoinPath(form_.Dir1->path(), name) : QString());
}

TextBox* ElfPage::txtw0(int i) const { return table_.w0.at(static_cast<std::size_t>(i)); }
TextBox* ElfPage::txtA0(int i) const { return table_.a0.at(static_cast<std::size_t>(i)); }
TextBox* ElfPage::txtgamma(int i) const { return table_.gamma.at(static_cast<std::size_t>(i)); }
TextBox* ElfPage::txtalfa(int i) const { return table_.alfa.at(static_cast<std::size_t>(i)); }

bool ElfPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_.page(4) && event->type() == QEvent::Show) {
        Guarded([this] {
            arrangeInfoFrame_ = true;
            layout();
            ShowWhenShown();
        });
    }
    return QObject::eventFilter(watched, event);
}

// ---- change handlers
// -------------------------------------------------------------

void ElfPage::txtw0_Change(int) { BoxChanged(); }
void ElfPage::txtA0_Change(int) { BoxChanged(); }
void ElfPage::txtgamma_Change(int) { BoxChanged(); }
void ElfPage::txtE_Gap_Change() { BoxChanged(); }
void ElfPage::txtRef_Index_Change() { BoxChanged(); }
void ElfPage::UpdateModelOnAlfaEdit(int) { BoxChanged(); }

void ElfPage::BoxChanged() {
    // Every value of the table enters the model at once: no calculation runs
    // on a value the table no longer shows.
    if (!table_.Filling()) UpdateELFdata();
}

// ---- the model between table and page
// ------------------------------------------------

QString ElfPage::ReadTable(OscillatorModelValues& model) {
    const QString problem = table_.Read(model);
    state_.TableRead(problem);
    return problem;
}

void ElfPage::ShowFileName(const QString& name) {
    txtELFFilename->setText(name);
    txtELFFilename->setCursorPosition(0);
}

void ElfPage::ShowCount() {
    txtNELFdata->setText(QString::number(Module1::NumOsc));
    txtNELFdata->setCursorPosition(0);
}

void ElfPage::ShowNoSum(bool clearPlot) {
    // The count of the model in use: the one a table that cannot be used has
    // left in use.
    ShowCount();
    txtfsum->clear();
    txtfsum->setToolTip(QString());
    // The table's curve goes once; a plot already cleared stays as it is.
    if (clearPlot) form_.ClearPlot();
}

void ElfPage::ShowSumAndPlot() {
    namespace M = Module1;
    ShowCount();
    // No sum of a model whose sum fails (fsum then holds the partial sum).
    if (SumRule(ProgramModel(), M::fsum)) {
        ShowText(txtfsum, GeneralText(M::fsum));
    } else {
        txtfsum->clear();
        txtfsum->setToolTip(QString());
    }
    // An edit of the table never opens a message box: a plot grid of more
    // points than the plot takes gives no curve and a line in the status bar
    // ("Plot ELF" still says it in a message).
    if (PlotGridTooLarge(txtE_step, txtE_max)) {
        form_.ClearPlot();
        form_.sbStatusBarPanel1->setText(TooManyPointsMessage(BoxCaption(txtE_max), txtE_max->text()) +
                                         QStringLiteral(" The loss function is not plotted."));
        return;
    }
    try {
        kelvara::cmdPlotELF_Click(form_);
    } catch (const BoxValueError& e) {
        // The grid boxes: no curve of an older model stays, and the status
        // bar says why.
        form_.ClearPlot();
        form_.sbStatusBarPanel1->setText(e.message() + QStringLiteral(" The loss function is not plotted."));
    } catch (const RuntimeError& e) {
        // The library (missing, or a curve that is not finite): the same.
        form_.ClearPlot();
        form_.sbStatusBarPanel1->setText(QString::fromStdString(PlainReason(e)) +
                                         QStringLiteral(" The loss function is not plotted."));
    }
}

bool ElfPage::UpdateELFdata() {
    const bool wasUsable = state_.TableUsable();
    OscillatorModelValues model;
    if (!ReadTable(model).isEmpty()) {
        ShowNoSum(wasUsable);
        return false;
    }
    state_.UseTableModel(model);
    ShowSumAndPlot();
    return true;
}

void ElfPage::ShowModelInUse() {
    const QString& path = Module1::ModelSource.path;
    table_.Fill(ProgramModel());
    ShowFileName(path.isEmpty() ? QString() : QFileInfo(path).fileName());
    state_.Adopt();
    // The file's values are not checked: a value the dielectric function
    // cannot use is marked in the table, and neither sum nor curve shown.
    OscillatorModelValues table;
    if (ReadTable(table).isEmpty())
        ShowSumAndPlot();
    else
        ShowNoSum(true);
    ShowFirstRow();
}

void ElfPage::ShowWhenShown() {
    switch (state_.WhenShown()) {
        case ModelEditState::Show::Refill:
            // Another model was read (a calculation page, the photoemission
            // window) or the model changed elsewhere: the table shows it, as a
            // read on this page does.
            ShowModelInUse();
            break;
        case ModelEditState::Show::Model:
            // The table holds the model in use: its curve, not another page's.
            ShowSumAndPlot();
            break;
        case ModelEditState::Show::Nothing:
            // What the user typed stays, tinted where it cannot be used; no
            // curve, and no sum of a table that cannot be used.
            if (!state_.TableUsable()) ShowNoSum(false);
            form_.ClearPlot();
            break;
    }
}

bool ElfPage::SaveELFdata(const QString& path) {
    // A model without oscillators is no model: an empty table (after a file
    // was picked in the browser, or a model read on a calculation page) must
    // neither replace a file nor the model in use.
    if (table_.NoOscillator()) {
        services().messageBox(kNoOscillator + kCrLf + kFillFirstRow);
        return false;
    }
    if (!UpdateELFdata()) {
        services().messageBox(QStringLiteral("The model was not saved:") + kCrLf + table_.Problem());
        return false;
    }
    if (Module1::NumOsc < 1) {
        services().messageBox(kNoOscillator + kCrLf + kFillFirstRow);
        return false;
    }
    // The model goes back into its own file without a question; any other
    // file that is there holds something else and is replaced only with a yes.
    if (!state_.IsOwnFile(path) && !MayReplace(path)) return false;
    try {
        WriteELFDataFile(path, ProgramModel());
        // The model in use is the file's now.
        state_.Saved(path);
    } catch (const RuntimeError& e) {
        services().messageBox(SaveFailureMessage(QStringLiteral("model"), path, QString::fromStdString(PlainReason(e)),
                                                 QStringLiteral("File name")));
        return false;
    }
    RefreshBrowser();
    return true;
}

QString ElfPage::NamedPath(const QString& nothingWritten) const {
    // The same rule as every typed file name: a plain name in the browser's folder.
    if (!IsPlainFileName(txtELFFilename->text())) {
        services().messageBox(RefusedFileNameMessage(txtELFFilename->text()) + kCrLf + nothingWritten);
        return QString();
    }
    return JoinPath(form_.Dir1->path(), txtELFFilename->text());
}

void ElfPage::RefreshBrowser() {
    form_.Dir1->refresh();
    form_.File1->refresh();
}

// ---- buttons
// --------------------------------------------------------------------

void ElfPage::cmdReadELFdata_Click() {
    // The file is read whole before anything changes; a file that cannot be
    // read leaves the table and the model as they are.
    if (!ReadSelectedModel(form_.Dir1->path(), form_.File1->fileName())) return;
    ShowModelInUse();
}

bool ElfPage::cmdSaveELFdata_Click() {
    const QString path = NamedPath(QStringLiteral("Nothing was written."));
    return !path.isEmpty() && SaveELFdata(path);
}

void ElfPage::cmdAutoRescaleInt_Click() {
    namespace M = Module1;
    const bool wasUsable = state_.TableUsable();
    OscillatorModelValues table;
    if (const QString problem = ReadTable(table); !problem.isEmpty()) {
        ShowNoSum(wasUsable);
        services().messageBox(QStringLiteral("Nothing was rescaled:") + kCrLf + problem);
        return;
    }
    // The intensities of the model in use (the table's) by its sum; the
    // model is then rebuilt from the table.
    float sum = 0.0f;
    const bool summed = M::NumOsc > 0 && SumRule(ProgramModel(), sum);
    if (M::NumOsc > 0 && !summed) {
        services().messageBox(QStringLiteral("The KK-sum is not a finite number: the intensities cannot be divided "
                                             "by it. Check the w0, A0 and refractive-index boxes of the table."));
        return;
    }
    if (sum == 0.0f) {
        services().messageBox(QStringLiteral("The KK-sum is 0: there is no model to rescale. Read or type a model "
                                             "first."));
        return;
    }
    OscillatorModelValues model = CopyOfModel(ProgramModel());
    RescaleIntensities(model, sum);
    table_.FillA0(ViewOf(model));
    UpdateELFdata();
}

void ElfPage::cmdSortOscillators_Click() {
    // A table that does not hold a complete model is not sorted.
    if (table_.NoOscillator()) {
        services().messageBox(kNoOscillator + kCrLf + kFillFirstRow);
        return;
    }
    if (!UpdateELFdata()) {
        services().messageBox(QStringLiteral("The oscillators were not sorted:") + kCrLf + table_.Problem());
        return;
    }
    OscillatorModelValues model = CopyOfModel(ProgramModel());
    if (std::is_sorted(&model.W0(1), &model.W0(1) + model.NumOsc)) {
        // Rows in order already: no change, nothing to write.
        services().messageBox(kAlreadySorted);
        return;
    }
    SortByW0(model);
    table_.FillRows(ViewOf(model));
    UpdateELFdata();

    // The sorted model goes only into its own file (the one it was read from
    // or last saved to) or under the name the user typed for it while
    // "File name" still holds that name. Any other file named by the folder
    // list and "File name" holds another model.
    const QString path = NamedPath(kSortedNotSaved);
    if (path.isEmpty()) return;
    if (!state_.IsOwnFile(path) && !state_.HoldsTypedName(txtELFFilename->text())) {
        services().messageBox(kSortedNotSaved + kCrLf + kCrLf + path + kCrLf +
                              QStringLiteral("is not the file this model was read from or last saved to.") + kCrLf +
                              QStringLiteral("Press \"Save\" to write it there, or type another name in the box "
                                             "\"File name\" and press \"Save\"."));
        return;
    }
    SaveELFdata(path);
}

QString ElfPage::TypicalRefrIndexText() {
    return QStringLiteral("Metals:") + kCrLf + QStringLiteral(" in general n > 3") + kCrLf +
           QStringLiteral("Polymers:") + kCrLf + QStringLiteral(" In general 1 < n < 2. Typical value n ~ 1.5.") +
           kCrLf + QStringLiteral("Oxides:") + kCrLf +
           QStringLiteral(" SiO2 n= 1.5; Al2O3 n= 1.7; ZnO n = 2.0; ZrO2 n = 2.2");
}

QString ElfPage::KKSumRuleText() { return QStringLiteral(" 1 = (2/pi)Integral(1/T*Im(-1/epsilon)dT + 1/n^2"); }

void ElfPage::cmdTypicalRefrIndexValues_Click() { form_.txtinfo(4)->setText(TypicalRefrIndexText()); }

void ElfPage::cmdWhatIsKK_SumRule_Click() { form_.txtinfo(4)->setText(KKSumRuleText()); }

void ElfPage::cmdPlotELF_Click() {
    // No curve of a model whose table cannot be used.
    const bool wasUsable = state_.TableUsable();
    OscillatorModelValues table;
    if (const QString problem = ReadTable(table); !problem.isEmpty()) {
        ShowNoSum(wasUsable);
        services().messageBox(QStringLiteral("The model cannot be plotted:") + kCrLf + problem);
        return;
    }
    try {
        kelvara::cmdPlotELF_Click(form_);
    } catch (const BoxValueError& e) {
        services().messageBox(e.message());
    }
}

void ElfPage::ReadELFForThinFilm() {
    ReadELFForPage(form_, form_.findChild<TextBox*>(QStringLiteral("txtELFfilethinfilm")), nullptr);
}

} // namespace kelvara
