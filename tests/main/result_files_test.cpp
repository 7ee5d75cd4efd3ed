// The save frames of the main window and the result files they write, read
// back from disk.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cmath>

#include "main/result_files.h"
#include "model96_support.h"
#include "pinned_result_file.h"
#include "platform/numbers.h"
#include "shared/result_file.h"

using namespace kelvara;
using namespace kelvara::testsupport;

namespace {

// The Å sign as a one-character string, appended wherever a header line ends in the unit: for
// example, "20 " + kA completes the Model 96 title line.
const QString kA = QStringLiteral("\u00C5");

// Finds a line edit by object name. Qt's findChild returns nullptr when no child has that name, so
// a mistyped name fails through ASSERT_NE where a test checks it, and crashes where it does not.
QLineEdit* Line(Form1& form, const char* name) { return form.findChild<QLineEdit*>(QString::fromLatin1(name)); }
// The same lookup for the multi-line description boxes, which are InfoBox widgets rather than line
// edits.
InfoBox* Notes(Form1& form, const char* name) { return form.findChild<InfoBox*>(QString::fromLatin1(name)); }

// The lines between "RESULTS OF THE CALCULATION:" and the column notes.
QStringList ResultLines(const QStringList& lines) {
    // indexOf gives -1 for a marker line that is absent. The match is on the whole line, so text
    // before or after the marker on the same line means it is not found.
    const auto from = lines.indexOf(QStringLiteral("RESULTS OF THE CALCULATION:"));
    const auto to = lines.indexOf(QStringLiteral("The effective cross section data are listed below in two columns:"));
    if (from < 0 || to < from) return {QStringLiteral("<missing>")};
    return lines.mid(from + 1, to - from - 1);
}

// Rows T = k*step with the values of the spectrum array, after the 0 0 row.
void ExpectRowsMatch(const std::vector<std::pair<double, double>>& rows, const SingleArray& curve) {
    // The curve arrays are 1-based here: element 1 holds the point count, element 3 the loss step,
    // and the values start at element 4. Example: a count of 4 and a step of 5 give losses 5, 10,
    // 15 and 20, as in the pinned files.
    const int n = static_cast<int>(curve(1));
    // One row more than the point count, for the leading 0 0 row.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(n + 1));
    EXPECT_EQ(rows[0].first, 0.0);
    EXPECT_EQ(rows[0].second, 0.0);
    // The loss tolerance grows with i because rounding in a running sum builds up with each added
    // step.
    for (int i = 1; i <= n; ++i) {
        // The losses are a running sum of the step.
        EXPECT_NEAR(rows[static_cast<std::size_t>(i)].first, i * curve(3), 1e-5 * i);
        // Seven significant digits, as the file's print zones write a value.
        const double value = curve(i + 3);
        // A value printed to seven significant digits is off by at most half a unit in the last
        // digit, about 5e-7 of the value. The 6e-7 bound leaves a small margin, and streaming i
        // names the failing point.
        EXPECT_NEAR(rows[static_cast<std::size_t>(i)].second, value, 6e-7 * std::fabs(value)) << i;
    }
}

// The boxes of a page, by object name, set to the given texts.
void SetTexts(Form1& form, const std::vector<std::pair<const char*, const char*>>& texts) {
    // Each pair is an object name and the text to put in that box.
    for (const auto& [name, text] : texts) {
        auto* box = form.findChild<QLineEdit*>(QString::fromLatin1(name));
        // An ASSERT in a void helper returns only from this helper. The calling test keeps running
        // with the remaining boxes unset.
        ASSERT_NE(box, nullptr) << name;
        // The text is read as UTF-8, so non-ASCII box texts arrive intact.
        box->setText(QString::fromUtf8(text));
    }
}

// Gives an empty array when the file cannot be opened. A missing file therefore compares unequal
// to any non-empty expectation rather than throwing.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each page's calculation and the file of one of its curves, with the example
// model read through the page's own button, on a grid of four losses. The
// expected files were written by the program and read through line by line;
// lines end in CR LF in the file ("\n" here), and the line "{model}" stands
// for the model block (PinnedFileBytes).
struct PinnedPage {
    // Shown in SCOPED_TRACE and failure output to tell which page failed.
    const char* name;
    // The button that reads the model file selected in File1 into this page.
    const char* readButton;
    // Pairs of box object name and text, set after the read and before the calculation.
    std::vector<std::pair<const char*, const char*>> boxes;
    const char* calcButton;
    // The line edit whose text names the file the save button writes.
    const char* nameBox;
    // The InfoBox whose text becomes the description lines of the header.
    const char* descriptionBox;
    const char* saveButton;
    // The expected file as text, compared with the bytes actually written.
    const char* expected;
};

// Its header values mirror this page's box texts in kPinnedPages: energy 1000, depth 20, angles 30
// and 0. The five data rows run from 0 to 20 in steps of 5. "pinned run" is the description the
// test types.
const char* const kPinnedModel96 = R"(Effective cross section for electron backscattered at depth X0 =20 Å
Calculated with Model 96 for any incidence and exit angle, eqs. (21)-(25)
Incidence angle = 30 exit angle = 0
ELF function from the file free_electron_metal.elf. Primary energy = 1000 eV.
pinned run
{model}

Total IMFP = 12.63 Å
Valence electr. contrib. IMFPv = 12.63 Å
Core electr. contrib. IMFPc = 203759.13 Å

Area of total K = 7.92E-02 (Å^-1)
Area of K_vacuum incomming trajectory = -8.26E-03 (Å^-1)
Area of K_vacuum outgoing trajectory = 8.92E-03 (Å^-1)
Area of K_medium incomming trajectory = 7.02E-02 (Å^-1)
Area of K_medium outgoing trajectory = 8.35E-03 (Å^-1)

The effective cross section data are listed below in two columns:
first column is the energy loss (eV)
second column is the cross section (ev^-1 Å^-1)
@
 0             0 
 5             0.00005687556 
 10            0.0006298189 
 15            0.01526455 
 20           -0.0001184573 
)";
// Here the IMFP lines carry no space before the Å, and the title line ends in a period, unlike
// Model 96's. Byte comparison makes each such difference part of the check.
const char* const kPinnedModelAB = R"(Effective cross section for electron backscattered at depth X0 =20 Å.
Calculated by Model B for normal incidence and exit, eq. (15)
ELF function from the file free_electron_metal.elf
Primary energy = 1000 eV.
pinned run
{model}

ModelB: Total IMFP = 24.03Å
Valence electr. contrib. IMFPv = 24.03Å
Core electr. contrib. IMFPc = 203759.13Å

Area of K_ModelB = 4.16E-02 (Å^-1)
Area of K_ModelA = 4.96E-02 (Å^-1)
Area of K_ModelA_in = 2.30E-02 (Å^-1)
Area of K_ModelA_out = 2.66E-02 (Å^-1)

The effective cross section data are listed below in two columns:
first column is the energy loss (eV)
second column is the cross section (ev^-1 Å^-1)
@
 0             0 
 5             0.00005762075 
 10            0.0001240601 
 15            0.007133281 
 20            0.001007453 
)";
// The film thickness line takes its 50 from txtpartval_1 of this page's boxes.
const char* const kPinnedThinFilm = R"(Effective cross section for electron that has passed through a thin film
ELF function from the file free_electron_metal.elf
Primary energy = 1000 eV.
Film thickness = 50 Å.
pinned run
{model}

Total IMFP = 15.64Å
Valence electr. contrib. IMFPv = 15.64Å
Core electr. contrib. IMFPc = 203759.13Å

Area of K(T) from surface excitations = -5.29E-03 (Å^-1)
Area of K(T) from volume excitations = 6.92E-02 (Å^-1)
Total area of K(T) from all excitations = 6.40E-02 (Å^-1)

The effective cross section data are listed below in two columns:
first column is the energy loss (eV)
second column is the cross section (ev^-1 Å^-1)
@
 0             0 
 5             0.00005828823 
 10            0.0006769883 
 15            0.01095629 
 20            0.001098639 
)";
// This page writes its blank line before the description, and no area lines follow the IMFP lines.
const char* const kPinnedInfiniteMedium = R"(Cross section in (eV^-1 Å^-1) for electron travelling in an infinite medium
ELF function from the file free_electron_metal.elf. 
Primary energy = 1000 eV.

pinned run
{model}
Total IMFP = 14.44Å
Valence electr. contrib. IMFPv = 14.44Å
Core electr. contrib. IMFPc = 203759.13Å

The effective cross section data are listed below in two columns:
first column is the energy loss (eV)
second column is the cross section (ev^-1 Å^-1)
@
 0             0 
 5             0.00002966355 
 10            0.0001046621 
 15            0.0125717 
 20            0.001141263 
)";

// Tests pick pages by position: 0 Model 96, 1 Model A/B, 2 thin film, 3 infinite medium.
// Reordering this array changes what those tests run. The infinite-medium page sets boxes _0, _2
// and _3 only.
const PinnedPage kPinnedPages[] = {
    {"Model 96",
     "cmdELFfile96",
     {{"txtpar96Val_0", "1000"},
      {"txtpar96Val_1", "5"},
      {"txtpar96Val_2", "20"},
      {"txtpar96Val_3", "20"},
      {"txtpar96Val_4", "30"},
      {"txtpar96Val_5", "0"}},
     "cmdCalcKeffModel96",
     "txtSaveFile96",
     "Text7",
     "cmdSavekeff96",
     kPinnedModel96},
    {"Model A/B",
     "cmdELFfile92",
     {{"txtparABVal_0", "1000"}, {"txtparABVal_1", "5"}, {"txtparABVal_2", "20"}, {"txtparABVal_3", "20"}},
     "cmdCalcKeffModelAB",
     "txtoutfile",
     "txtDescription",
     "cmdSaveKModelB",
     kPinnedModelAB},
    {"thin film",
     "cmdReadELFModelAB92",
     {{"txtpartval_0", "1000"}, {"txtpartval_1", "50"}, {"txtpartval_2", "20"}, {"txtpartval_3", "5"}},
     "cmdCalcKeffthinfilm",
     "txtfilenametf",
     "Text12",
     "cmdSaveKeff",
     kPinnedThinFilm},
    {"infinite medium",
     "cmdReadELFInf",
     {{"txtparInfVal_0", "1000"}, {"txtparInfVal_2", "20"}, {"txtparInfVal_3", "5"}},
     "cmdCalcKInfFilm",
     "txtFileNameCrossSection",
     "txtFileDescription",
     "cmdSaveCrossSection",
     kPinnedInfiniteMedium},
};

// Runs a pinned page's calculation with the example model.
void CalculatePinned(Model96World& w, const PinnedPage& page) {
    // Every page reads the same example model, chosen through the folder browser and file list
    // before the read button is clicked.
    w.form->Dir1->setPath(QStringLiteral(KELVARA_SOURCE_DIR "/examples"));
    w.form->File1->setFileName(QString::fromLatin1(kExampleModel));
    // Cleared first, so that any message from the read or the calculation fails the check below.
    w.rec->messages.clear();
    Click(w.form, page.readButton);
    SetTexts(*w.form, page.boxes);
    Click(w.form, page.calcButton);
    // gtest streams the message only on failure, so first() is called only when the list is not
    // empty. EXPECT lets the caller carry on after a failed page.
    EXPECT_TRUE(w.rec->messages.isEmpty()) << page.name << ": " << w.rec->messages.first().text.toStdString();
}

} // namespace

// The header lines quote the run that made the curve: boxes edited and a
// model file of the same values read after the run change none of them.
TEST(ResultFiles, OneFileOfEachPageIsWrittenByteForByte) {
    Model96World& w = World();
    QTemporaryDir dir;
    // A copy of the example model under another name. Reading it after the run would change the
    // header's file name if the header quoted the model read last rather than the model used by
    // the run.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELVARA_SOURCE_DIR "/examples/") + QString::fromLatin1(kExampleModel),
                            dir.filePath(QStringLiteral("same_values.elf"))));
    for (const PinnedPage& page : kPinnedPages) {
        SCOPED_TRACE(page.name);
        CalculatePinned(w, page);
        // Every box the run used is set to 7. The expected files still show the run's values, so
        // the header is built from the run and not from the boxes at save time.
        for (const auto& box : page.boxes) Line(*w.form, box.first)->setText(QStringLiteral("7"));
        w.form->Dir1->setPath(dir.path());
        w.form->File1->setFileName(QStringLiteral("same_values.elf"));
        Click(w.form, page.readButton);
        // Set after the re-read, so the description is taken at save time, unlike the values.
        Notes(*w.form, page.descriptionBox)->setText(QStringLiteral("pinned run"));
        Line(*w.form, page.nameBox)->setText(QStringLiteral("pinned.txt"));
        Click(w.form, page.saveButton);
        ASSERT_TRUE(w.rec->messages.isEmpty()) << w.rec->messages.first().text.toStdString();
        const QByteArray written = FileBytes(dir.filePath(QStringLiteral("pinned.txt")));
        EXPECT_EQ(written, PinnedFileBytes(page.expected));
        // Cleared so this page's "pinned run" does not head files written by later tests.
        Notes(*w.form, page.descriptionBox)->setText(QString());
    }
}

// A page's save and show buttons use a shared curve only while it holds the
// page's own last run; another page's run that replaced it is named. The
// result line is always the page's own.
TEST(ResultFiles, ASavedCurveIsThePagesOwn) {
    Model96World& w = World();
    QTemporaryDir dir;
    const PinnedPage& model96 = kPinnedPages[0];
    const PinnedPage& modelAB = kPinnedPages[1];
    const PinnedPage& thinFilm = kPinnedPages[2];
    const PinnedPage& infinite = kPinnedPages[3];
    // The common ending of every "curve now holds another result" message, added after the named
    // calculation.
    const QString again = QStringLiteral(", which ran after this page's. Calculate again on this page, then save.");
    // Each case runs the saver's page, then the other page, then clicks a save button of the
    // saver's page.
    const struct {
        const PinnedPage* saver; // calculates first
        const PinnedPage* other; // calculates next
        const char* saveButton;  // the saver's
        const char* replacedBy;  // the calculation named, none: the file is written
    } cases[] = {
        {&model96, &thinFilm, "cmdSavekeff96", "thin-film"},
        {&model96, &thinFilm, "cmdSavekvacin96", nullptr},
        {&thinFilm, &model96, "cmdSaveKeff", "Model 96"},
        {&thinFilm, &infinite, "cmdSaveKbulk", "infinite-medium"},
        {&thinFilm, &infinite, "cmdSaveKsurf", nullptr},
        {&infinite, &thinFilm, "cmdSaveCrossSection", "thin-film"},
        // Model A/B shares no curve, but ResultText: the file keeps Model 96's.
        {&model96, &modelAB, "cmdSavekeff96", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.saver->name) + " then " + c.other->name + ", " + c.saveButton);
        CalculatePinned(w, *c.saver);
        // Captured before the other page runs, since that run may replace Module1::ResultText.
        const QString ownResult = Module1::ResultText;
        CalculatePinned(w, *c.other);
        w.form->Dir1->setPath(dir.path());
        // Removing any earlier case's file keeps the existence check meaningful and avoids a
        // replace question on an existing file.
        QFile::remove(dir.filePath(QStringLiteral("own.txt")));
        Line(*w.form, c.saver->nameBox)->setText(QStringLiteral("own.txt"));
        w.rec->messages.clear();
        Click(w.form, c.saveButton);
        // Example: Model 96 then thin film, and cmdSavekeff96 gives "...result of the thin-film
        // calculation" with the ending above. Exactly one message is shown, and no file is
        // written.
        if (c.replacedBy) {
            ASSERT_EQ(w.rec->messages.size(), 1);
            EXPECT_EQ(w.rec->messages[0].text,
                      QStringLiteral("Nothing was written: the curve now holds the result of the ") +
                          QString::fromLatin1(c.replacedBy) + QStringLiteral(" calculation") + again);
            EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("own.txt"))));
        } else {
            ASSERT_TRUE(w.rec->messages.isEmpty()) << w.rec->messages.first().text.toStdString();
            // The result line of the page's own run (none for a part).
            const bool withResult = QByteArray(c.saveButton) == "cmdSavekeff96";
            EXPECT_EQ(ResultLines(FileLines(dir.filePath(QStringLiteral("own.txt")))),
                      withResult ? (ownResult + QStringLiteral("\r\n")).split(QStringLiteral("\r\n"))
                                 : (QStringList{QString(), QString()}));
        }
    }
    // Another model read after the run: the file would name and list it.
    CalculatePinned(w, model96);
    // The folder is still the examples folder set by CalculatePinned, so this selects another
    // example model. It is read through the infinite-medium page, and Model 96's save must then
    // refuse.
    w.form->File1->setFileName(QStringLiteral("oxide_sio2_like.elf"));
    Click(w.form, infinite.readButton);
    w.form->Dir1->setPath(dir.path());
    QFile::remove(dir.filePath(QStringLiteral("own.txt")));
    w.rec->messages.clear();
    Click(w.form, "cmdSavekeff96");
    ASSERT_EQ(w.rec->messages.size(), 1);
    // Only the start of the message is fixed, so the text that follows it can vary.
    EXPECT_TRUE(w.rec->messages[0].text.startsWith(
        QStringLiteral("Nothing was written: the oscillator model has changed since this page's calculation")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("own.txt"))));
}

// Checks the empty name and description boxes with their hints, where each save button sits, and
// that each show button opens its frame.
TEST(ResultFiles, SaveFramesHoldTheirBoxesAndTheShowButtonsOpenThem) {
    Model96World& w = World();
    Form1& f = *w.form;
    // The hints are placeholder texts: the boxes themselves start empty.
    for (const char* name : {"txtoutfile", "txtFileNameCrossSection", "txtfilenametf", "txtSaveFile96"}) {
        QLineEdit* box = Line(f, name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->text(), QString());
        EXPECT_EQ(box->placeholderText(), QStringLiteral("Enter file name here"));
        EXPECT_EQ(box->toolTip(), QStringLiteral("Write the name of the file where you wish to save the data. "));
    }
    const QString hint = QStringLiteral("You may write info here to be stored with the data.");
    // Each description box starts empty, with a common placeholder hint.
    for (const char* name : {"txtDescription", "Text12", "txtFileDescription", "Text7"}) {
        EXPECT_EQ(Notes(f, name)->text(), QString()) << name;
        EXPECT_EQ(Notes(f, name)->placeholderText(), hint) << name;
    }
    EXPECT_TRUE(Notes(f, "Text7")->toolTip().startsWith(QStringLiteral("The content of this text box is added")));

    // The thirteen save buttons sit in their frames.
    const std::pair<int, std::vector<const char*>> frames[] = {
        {0, {"cmdSaveKModelA", "cmdSaveKModelB", "cmdSaveKModelA_in", "cmdSaveKModelA_out"}},
        {1, {"cmdSaveCrossSection"}},
        {2, {"cmdSaveKeff", "cmdSaveKsurf", "cmdSaveKbulk"}},
        {3, {"cmdSavekeff96", "cmdSavekmediumin96", "cmdSavekmediumout96", "cmdSavekvacin96", "cmdSavekvacout96"}}};
    for (const auto& [index, names] : frames)
        for (const char* name : names)
            EXPECT_NE(f.frameSave(index)->findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("cmdSavekmediumin96"))->text(), QStringLiteral("Save K medium in"));

    // The show buttons open their frames; the thin-film one waits for a calculation.
    for (int i = 0; i < 4; ++i) f.frameSave(i)->hide();
    Click(&f, "cmdSave96");
    EXPECT_FALSE(f.frameSave(3)->isHidden());
    Click(&f, "cmdSaveKModelsAB");
    EXPECT_FALSE(f.frameSave(0)->isHidden());
    Click(&f, "cmdSaveK");
    EXPECT_FALSE(f.frameSave(1)->isHidden());
    EXPECT_FALSE(f.findChild<QPushButton*>(QStringLiteral("cmdSavetf"))->isEnabled());
    // With cmdSavetf disabled, frame 2 is opened through ShowSaveFrame instead.
    ShowSaveFrame(f, 2);
    EXPECT_FALSE(f.frameSave(2)->isHidden());
    // No message may come from opening the frames.
    EXPECT_TRUE(w.rec->messages.isEmpty()) << w.rec->messages.first().text.toStdString();
}

TEST(ResultFiles, EachModel96SaveButtonWritesItsCurveUnderTheHeaderLines) {
    Model96World& w = World();
    Form1& f = *w.form;
    // Reads the model, sets the default boxes, sets the incidence angle to 30, and runs Model 96
    // once. All five buttons then save curves from that one run.
    ReadExampleModel(w);
    SetBoxes(*w.page, Defaults());
    w.page->txtpar96Val[4]->setText(QStringLiteral("30"));
    w.page->cmdCalcKeffModel96->click();
    ASSERT_TRUE(w.rec->messages.isEmpty());

    QTemporaryDir dir;
    f.Dir1->setPath(dir.path());
    Notes(f, "Text7")->setText(QStringLiteral("first line\r\nsecond line\r\n"));
    struct Case {
        const char* button;
        const SingleArray* curve;
        const char* title;
        bool resultLine;
    };
    // Each button's curve array, title, and whether the file carries a result line. Only the total
    // Keff does.
    const Case cases[] = {
        {"cmdSavekeff96", &Module1::Keff, "Effective cross section for electron backscattered at depth X0 =", true},
        {"cmdSavekmediumin96", &Module1::Kmi,
         "Way in medium- Effective cross section for electron backscattered at depth X0 =", false},
        {"cmdSavekmediumout96", &Module1::Kmo,
         "Way out medium- Effective cross section for electron backscattered at depth X0 =", false},
        {"cmdSavekvacin96", &Module1::Kvi,
         "Way in vacuum-Effective cross section for electron backscattered at depth X0 =", false},
        {"cmdSavekvacout96", &Module1::Kvo,
         "Way out vacuum-Effective cross section for electron backscattered at depth X0 =", false}};
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.button) + QStringLiteral(".txt");
        Line(f, "txtSaveFile96")->setText(name);
        Click(&f, c.button);
        ASSERT_TRUE(w.rec->messages.isEmpty()) << c.button;
        // The file list is refreshed, so the new file can be picked without browsing again.
        EXPECT_NE(f.File1->findItems(name, Qt::MatchExactly).size(), 0) << "the file list shows the new file";
        const QStringList lines = FileLines(dir.filePath(name));
        // More than 110 lines: the header, the oscillator model block, and the data rows.
        ASSERT_GT(lines.size(), 110) << c.button;
        // The depth and Å end the title line. Example: Keff's title followed by "20 Å".
        EXPECT_EQ(lines[0], QString::fromLatin1(c.title) + QStringLiteral("20 ") + kA);
        EXPECT_FALSE(lines[1].isEmpty());
        EXPECT_EQ(lines[2], QStringLiteral("Incidence angle = 30 exit angle = 0"));
        EXPECT_EQ(lines[3], QStringLiteral("ELF function from the file free_electron_metal.elf. Primary energy = 1000 eV."));
        // The description's line breaks give several header lines.
        EXPECT_EQ(lines[4], QStringLiteral("first line"));
        EXPECT_EQ(lines[5], QStringLiteral("second line"));
        EXPECT_EQ(lines[6], QString());
        EXPECT_TRUE(lines[7].startsWith(QStringLiteral("*****")));
        // The oscillator model applied.
        EXPECT_TRUE(lines.contains(QStringLiteral("ELF-data applied in the calculations:")));
        const QStringList result = ResultLines(lines);
        if (c.resultLine)
            EXPECT_EQ(result, (Module1::ResultText + QStringLiteral("\r\n")).split(QStringLiteral("\r\n")));
        else
            EXPECT_EQ(result, (QStringList{QString(), QString()}));
        // Rows are checked against the array each button names, so saving the wrong curve fails
        // here.
        ExpectRowsMatch(DataRows(lines), *c.curve);
        // With Defaults() the losses end at 50.
        EXPECT_DOUBLE_EQ(DataRows(lines).back().first, 50.0);
    }

    // An existing file is replaced.
    Notes(f, "Text7")->setText(QStringLiteral("replaced"));
    Line(f, "txtSaveFile96")->setText(QStringLiteral("cmdSavekeff96.txt"));
    Click(&f, "cmdSavekeff96");
    EXPECT_EQ(FileLines(dir.filePath(QStringLiteral("cmdSavekeff96.txt")))[4], QStringLiteral("replaced"));
    EXPECT_TRUE(w.rec->messages.isEmpty());
    // Restores the default boxes, undoing the angle of 30.
    SetBoxes(*w.page, Defaults());
}

TEST(ResultFiles, RefusedNamesAndUnwritableFoldersAreReported) {
    Model96World& w = World();
    Form1& f = *w.form;
    ReadExampleModel(w);
    SetBoxes(*w.page, Defaults());
    w.page->cmdCalcKeffModel96->click();
    ASSERT_TRUE(w.rec->messages.isEmpty());
    QTemporaryDir dir;
    f.Dir1->setPath(dir.path());
    // Names that are not plain and the untouched (empty) box are refused
    // naming the box; a long name is quoted by its start.
    const QString longName = QStringLiteral("sub/") + QString(300, QLatin1Char('k'));
    // An empty message means only the start of the shown text is checked: the box name followed by
    // the refused name.
    const struct {
        QString name;
        QString message;
    } cases[] = {
        {QStringLiteral("sub/k.txt"),
         QStringLiteral("The box \"File name\" holds \"sub/k.txt\": a file name may not hold a folder or \"..\".")},
        {QStringLiteral(".."), {}},
        {QStringLiteral("../k.txt"), {}},
        {QStringLiteral("a\\b.txt"), {}},
        {longName, QStringLiteral("The box \"File name\" holds \"") + longName.left(40) +
                       QStringLiteral("...\": a file name may not hold a folder or \"..\".")},
        {QString(), QStringLiteral("The box \"File name\" is empty: type the name of the file to write.")},
    };
    for (const auto& c : cases) {
        w.rec->messages.clear();
        Line(f, "txtSaveFile96")->setText(c.name);
        Click(&f, "cmdSavekeff96");
        ASSERT_EQ(w.rec->messages.size(), 1) << c.name.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(w.rec->messages[0].text.startsWith(QStringLiteral("The box \"File name\" holds \"") + c.name));
        } else {
            EXPECT_EQ(w.rec->messages[0].text, c.message);
        }
    }
    // No refused name wrote anything into the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    // Nor did "../k.txt" escape into the parent folder.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("../k.txt"))));

    // A folder that went away after it was chosen, and one that takes no new
    // file (even from root): the path, the system's reason, what to do.
    const QString gone = dir.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkdir(gone));
    // A name longer than the folder takes is said to be so.
    const QString tooLong = QString(300, QLatin1Char('k'));
    const struct {
        QString folder;
        QString name;
        QString reason; // the system's own words follow
    } unwritable[] = {
        {gone, QStringLiteral("k96.txt"), QStringLiteral("The folder does not exist.")},
        {QStringLiteral("/proc"), QStringLiteral("k96.txt"),
         QStringLiteral("No new file can be made in this folder. The system reports: ")},
        {dir.path(), tooLong, QStringLiteral("The file name is too long: it has 300 bytes")},
    };
    for (const auto& u : unwritable) {
        f.Dir1->setPath(u.folder);
        // Removing the folder only after setPath makes the browser hold a path that no longer
        // exists.
        if (u.folder == gone) {
            ASSERT_TRUE(QDir(gone).removeRecursively());
        }
        w.rec->messages.clear();
        Line(f, "txtSaveFile96")->setText(u.name);
        Click(&f, "cmdSavekvacin96");
        ASSERT_EQ(w.rec->messages.size(), 1);
        const QString& text = w.rec->messages[0].text;
        // Names over 40 characters are shortened the same way as in the refused-name messages.
        const QString shown = u.name.size() > 40 ? u.name.left(40) + QStringLiteral("...") : u.name;
        // The message opens with the target path and the reason, and ends with what to do. The
        // system's own words may vary in between, so only the start and end are fixed.
        EXPECT_TRUE(text.startsWith(QStringLiteral("The result file could not be saved in\r\n") + u.folder +
                                    QStringLiteral("/") + shown + QStringLiteral("\r\n\r\n") + u.reason))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(".\r\n\r\nSave into another folder (choose it in the folder list) "
                                                 "or under another name (type it in the box \"File name\").")))
            << text.toStdString();
    }
    // Even with write rights, /proc takes no new file, so it checks the refusal without changing
    // permissions.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/k96.txt")));
    // Files and hidden files are listed together, so leftover temporary files would also fail this
    // check.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Points the browser at a folder that exists again, since "gone" was removed.
    f.Dir1->setPath(dir.path());
}

// A result file typed over an existing file (here a model file) replaces it
// only after a yes; a no writes nothing and says so.
TEST(ResultFiles, AnExistingFileIsReplacedOnlyAfterTheUserSaidYes) {
    Model96World& w = World();
    Form1& f = *w.form;
    // The assert on the name catches a reordering of kPinnedPages before the test depends on it.
    const PinnedPage& page = kPinnedPages[3];
    ASSERT_STREQ(page.name, "infinite medium");
    CalculatePinned(w, page);
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("oxide_sio2_like.elf"));
    // The copied model is the existing file that the save will target.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELVARA_SOURCE_DIR "/examples/oxide_sio2_like.elf"), model));
    const QByteArray before = FileBytes(model);
    f.Dir1->setPath(dir.path());
    Line(f, page.nameBox)->setText(QStringLiteral("oxide_sio2_like.elf"));
    // No comes first: the model must still equal its saved bytes. Yes then overwrites it.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        w.rec->messages.clear();
        w.rec->questions.clear();
        w.rec->answer = yes;
        Click(&f, page.saveButton);
        // One replace question on each click, whatever the answer.
        ASSERT_EQ(w.rec->questions.size(), 1);
        EXPECT_EQ(w.rec->questions[0].text, ReplaceQuestion(model));
        if (yes) {
            EXPECT_TRUE(w.rec->messages.isEmpty());
            // The model's content is replaced by the infinite-medium header.
            EXPECT_TRUE(FileLines(model).value(0).startsWith(QStringLiteral("Cross section in")));
        } else {
            ASSERT_EQ(w.rec->messages.size(), 1);
            EXPECT_EQ(w.rec->messages[0].text, NotReplacedMessage(model));
            EXPECT_EQ(FileBytes(model), before);
        }
    }
    // Restores a yes answer for the tests that follow.
    w.rec->answer = true;
}

TEST(ResultFiles, TheOtherPagesSaveTheirArraysUnderTheirOwnHeaders) {
    Model96World& w = World();
    Form1& f = *w.form;
    QTemporaryDir dir;
    ReadExampleModel(w);
    f.Dir1->setPath(dir.path());

    // Before its page's calculation no save button writes, and each says why.
    const struct {
        const char* nameBox;
        const char* button;
    } unsaved[] = {{"txtoutfile", "cmdSaveKModelB"},
                   {"txtfilenametf", "cmdSaveKsurf"},
                   {"txtFileNameCrossSection", "cmdSaveCrossSection"},
                   {"txtSaveFile96", "cmdSavekvacout96"}};
    for (const auto& u : unsaved) {
        w.rec->messages.clear();
        Line(f, u.nameBox)->setText(QStringLiteral("early.txt"));
        Click(&f, u.button);
        ASSERT_EQ(w.rec->messages.size(), 1) << u.button;
        EXPECT_EQ(w.rec->messages[0].text,
                  QStringLiteral("Nothing was written: there is no result to save yet. Calculate first, then save."));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("early.txt"))));

    // A run that fails after the library has rewritten the curves (no core
    // mean free path for ac = 0) leaves nothing to save either.
    w.rec->messages.clear();
    SetBoxes(*w.page, Defaults());
    w.page->cmdCalcKeffModel96->click();
    ASSERT_TRUE(w.rec->messages.isEmpty());
    const float ac = Module1::Core_ac;
    Module1::Core_ac = 0.0f;
    w.page->cmdCalcKeffModel96->click();
    // Restored right after the click, before any check can stop the test with the value left at 0.
    Module1::Core_ac = ac;
    w.rec->messages.clear();
    Click(&f, "cmdSavekvacout96");
    ASSERT_EQ(w.rec->messages.size(), 1);
    EXPECT_TRUE(w.rec->messages[0].text.startsWith(QStringLiteral("Nothing was written: the last calculation")));
    // txtSaveFile96 still holds early.txt from the loop above, so this confirms the failed run
    // wrote nothing.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("early.txt"))));
    w.rec->messages.clear();

    // Box 3 gives the depth, so the Model A/B headers below read X0 =15.
    f.findChild<QLineEdit*>(QStringLiteral("txtparABVal_3"))->setText(QStringLiteral("15"));
    Click(&f, "cmdCalcKeffModelAB");
    ASSERT_TRUE(w.rec->messages.isEmpty()) << w.rec->messages.first().text.toStdString();
    // Typed after the run. The header must still name the model that was read.
    f.findChild<QLineEdit*>(QStringLiteral("txtELFfileAB_0"))->setText(QStringLiteral("m.elf"));
    Notes(f, "txtDescription")->setText(QStringLiteral("ab notes"));
    Line(f, "txtoutfile")->setText(QStringLiteral("a.txt"));
    Click(&f, "cmdSaveKModelA");
    QStringList lines = FileLines(dir.filePath(QStringLiteral("a.txt")));
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("Effective cross section for electron backscattered at depth X0 =15 ") + kA +
                            QStringLiteral("."));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Model A")));
    EXPECT_EQ(lines[2], QStringLiteral("ELF function from the file ") + kExampleModel); // the model read, not the box
    EXPECT_EQ(lines[3], QStringLiteral("Primary energy = 1000 eV."));
    EXPECT_EQ(lines[4], QStringLiteral("ab notes"));
    EXPECT_EQ(ResultLines(lines), (Module1::ResultText + QStringLiteral("\r\n")).split(QStringLiteral("\r\n")));
    ExpectRowsMatch(DataRows(lines), Module1::KModelA);
    Line(f, "txtoutfile")->setText(QStringLiteral("b.txt"));
    Click(&f, "cmdSaveKModelB");
    lines = FileLines(dir.filePath(QStringLiteral("b.txt")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Model B")));
    ExpectRowsMatch(DataRows(lines), Module1::KModelB);
    Line(f, "txtoutfile")->setText(QStringLiteral("a_in.txt"));
    Click(&f, "cmdSaveKModelA_in");
    lines = FileLines(dir.filePath(QStringLiteral("a_in.txt")));
    EXPECT_EQ(lines[0], QStringLiteral("Way in - Effective cross section for electron backscattered at depth X0 =15 ") +
                            kA + QStringLiteral("."));
    // The Model A incoming curve carries no result line.
    EXPECT_EQ(ResultLines(lines), (QStringList{QString(), QString()}));

    // Thin film.
    Click(&f, "cmdCalcKeffthinfilm");
    ASSERT_TRUE(w.rec->messages.isEmpty()) << w.rec->messages.first().text.toStdString();
    // As with Model A/B, the typed file name is ignored and the model read is named.
    f.findChild<QLineEdit*>(QStringLiteral("txtELFfilethinfilm"))->setText(QStringLiteral("t.elf"));
    Notes(f, "Text12")->setText(QStringLiteral("tf"));
    Line(f, "txtfilenametf")->setText(QStringLiteral("tf.txt"));
    Click(&f, "cmdSaveKsurf");
    lines = FileLines(dir.filePath(QStringLiteral("tf.txt")));
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Surface contribution to the effective cross section for electron that has "
                                       "passed through a thin film"));
    EXPECT_EQ(lines[1], QStringLiteral("ELF function from the file ") + kExampleModel);
    EXPECT_EQ(lines[2], QStringLiteral("Primary energy = 1000 eV."));
    EXPECT_EQ(lines[3], QStringLiteral("Film thickness = 50 ") + kA + QStringLiteral("."));
    EXPECT_EQ(lines[4], QStringLiteral("tf"));
    ExpectRowsMatch(DataRows(lines), Module1::Ksurf);

    // Infinite medium.
    Click(&f, "cmdCalcKInfFilm");
    ASSERT_TRUE(w.rec->messages.isEmpty()) << w.rec->messages.first().text.toStdString();
    f.findChild<QLineEdit*>(QStringLiteral("txtELFfileInf"))->setText(QStringLiteral("i.elf"));
    Notes(f, "txtFileDescription")->setText(QStringLiteral("inf"));
    Line(f, "txtFileNameCrossSection")->setText(QStringLiteral("inf.txt"));
    Click(&f, "cmdSaveCrossSection");
    lines = FileLines(dir.filePath(QStringLiteral("inf.txt")));
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Cross section in (eV^-1 ") + kA +
                            QStringLiteral("^-1) for electron travelling in an infinite medium"));
    // This page's model line ends in ". ", as in the pinned infinite-medium file.
    EXPECT_EQ(lines[1], QStringLiteral("ELF function from the file ") + kExampleModel + QStringLiteral(". "));
    EXPECT_EQ(lines[2], QStringLiteral("Primary energy = 1000 eV."));
    // The blank line comes before the description here, unlike on the other pages.
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[4], QStringLiteral("inf"));
    ExpectRowsMatch(DataRows(lines), Module1::Kbulk);
    EXPECT_TRUE(w.rec->messages.isEmpty()) << w.rec->messages.first().text.toStdString();
}

// The description box of every save frame takes what the user types, and
// the typed lines head the file.
TEST(ResultFiles, TheUserTypesTheDescriptionThatHeadsTheFile) {
    Model96World& w = World();
    Form1& f = *w.form;
    for (const char* name : {"txtDescription", "Text12", "txtFileDescription", "Text7"}) {
        InfoBox* notes = Notes(f, name);
        ASSERT_NE(notes, nullptr) << name;
        // Each description box must accept typing.
        EXPECT_FALSE(notes->isReadOnly()) << name;
    }
    InfoBox* notes = Notes(f, "Text7");
    // Selecting all makes the first typed key replace whatever text the box held before.
    notes->selectAll();
    // Only key presses are sent, each carrying the character as its text.
    const auto type = [notes](Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(notes, &press);
    };
    for (const QChar c : QStringLiteral("Ag sample"))
        type(c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A, QString(c));
    // Return with "\r" adds a line break that text() reports as CRLF, as the check below shows.
    type(Qt::Key_Return, QStringLiteral("\r"));
    for (const QChar c : QStringLiteral("run 2")) type(Qt::Key_A, QString(c));
    EXPECT_EQ(notes->text(), QStringLiteral("Ag sample\r\nrun 2"));

    ReadExampleModel(w);
    SetBoxes(*w.page, Defaults());
    w.page->cmdCalcKeffModel96->click();
    ASSERT_TRUE(w.rec->messages.isEmpty());
    QTemporaryDir dir;
    f.Dir1->setPath(dir.path());
    Line(f, "txtSaveFile96")->setText(QStringLiteral("typed.txt"));
    Click(&f, "cmdSavekeff96");
    ASSERT_TRUE(w.rec->messages.isEmpty());
    const QStringList lines = FileLines(dir.filePath(QStringLiteral("typed.txt")));
    ASSERT_GT(lines.size(), 6);
    EXPECT_EQ(lines[4], QStringLiteral("Ag sample"));
    EXPECT_EQ(lines[5], QStringLiteral("run 2"));
    // Leaves Text7 holding this text after the test.
    notes->setText(QStringLiteral("You may write info here to be stored with the data.\r\n"));
}

// "Save the combined spectrum": the dialog opens in the browser's folder, and
// a file that cannot be written is reported with its path, the reason and
// what to do.
TEST(ResultFiles, TheCombinedSpectrumSaveOpensInTheBrowserFolderAndReportsFailures) {
    Model96World& w = World();
    Form1& f = *w.form;
    QTemporaryDir dir;
    f.Dir1->setPath(dir.path());
    // A target inside a subfolder that does not exist, so the write must fail.
    const QString target = dir.filePath(QStringLiteral("missing/combined.txt"));
    // The name the save dialog returns on its next use.
    w.rec->nextFileName = target;
    Module1::PlotBuf(1) = 1; // one point: a buffer without points is not saved
    Click(f.Frame3, "cmdSavePlotLoss");
    // The dialog opened in the folder chosen in the browser.
    EXPECT_EQ(w.rec->lastFolder, dir.path());
    ASSERT_EQ(w.rec->messages.size(), 1);
    // The message gives the path, the reason, and advice to choose another folder or name in the
    // save dialog.
    EXPECT_EQ(w.rec->messages[0].text,
              QStringLiteral("The combined spectrum could not be saved in\r\n") + target +
                  QStringLiteral("\r\n\r\nThe folder does not exist.\r\n\r\nSave again into another folder or "
                                 "under another name (choose them in the save dialog)."));
    EXPECT_FALSE(QFile::exists(target));

    w.rec->messages.clear();
    // The same save into an existing folder succeeds with no message.
    w.rec->nextFileName = dir.filePath(QStringLiteral("combined.txt"));
    Click(f.Frame3, "cmdSavePlotLoss");
    EXPECT_TRUE(w.rec->messages.isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("combined.txt"))));
    // Cleared so later dialogs do not return this name.
    w.rec->nextFileName.clear();
}
