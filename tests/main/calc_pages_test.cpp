// The Model A/B, thin-film and infinite-medium pages through their buttons,
// with the real normal-geometry, thin-film and infinite-medium libraries and
// the example models of the program's examples folder.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <cmath>

#include "main/infmedium_page.h"
#include "main/modelab_page.h"
#include "main/thinfilm_page.h"
#include "model96_support.h"
#include "photoemission/formxps.h"
#include "photoemission/photoemission_page.h"
#include "shared/oscillator_model.h"
#include "platform/numbers.h"
#include "shared/calc_driver.h"
#include "shared/page_controls.h"
#include "shared/plot_file.h"
#include "widgets/picturebox.h"

using namespace kelvara;
using namespace kelvara::testsupport;

namespace {

// Drives the Model A/B, thin-film and infinite-medium pages, and in places the Model 96 and
// photoemission pages, through their buttons on the shared Model96World. It then checks what each
// run leaves behind: the Module1 curves, ResultText, the Text2 and txtAreas boxes, the plot state,
// the recorded messages and the files the save buttons write. Small helpers find the pages, read
// an example model, press a button with the message record cleared, and save and parse a result
// file. Two more call the senvik and infmedium libraries directly, so the pages' curves can be
// compared value for value. The world, the boxes and the Module1 globals persist from one test to
// the next, so a test that changes the gap, the library folder, the model or a box sets it back. A
// page curve keeps its point count at index 1, the first loss at 2 and 3, and its points from
// index 4; the direct calls keep point i at index i.
const QString kA = QStringLiteral("\u00C5");
const QString kBreak = QStringLiteral("\r\n");
// The three example models; EveryExampleModelCalculatesShowsAndSavesOnEveryPage runs each of them
// on every page.
const char* const kExamples[] = {"free_electron_metal.elf", "oxide_sio2_like.elf", "semiconductor_si_like.elf"};

// References into the one shared world, so every test drives the same form and pages as the
// others.
struct Pages {
    Model96World& w;
    ModelABPage& ab;
    ThinFilmPage& tf;
    InfiniteMediumPage& inf;
};

// Finds each page by its object name under the form; the check reports a page that cannot be
// found.
Pages Get() {
    Model96World& w = World();
    auto* ab = w.form->findChild<ModelABPage*>(QStringLiteral("ModelABPage"));
    auto* tf = w.form->findChild<ThinFilmPage*>(QStringLiteral("ThinFilmPage"));
    auto* inf = w.form->findChild<InfiniteMediumPage*>(QStringLiteral("InfiniteMediumPage"));
    EXPECT_TRUE(ab && tf && inf);
    return {w, *ab, *tf, *inf};
}

// Reads an example model through a page's "Read ELF file" button.
void ReadModel(Model96World& w, QPushButton* readButton, const char* file) {
    // The read button takes its folder and file from the form's Dir1 and File1 boxes, so both are
    // set before the click.
    w.form->Dir1->setPath(QStringLiteral(KELVARA_SOURCE_DIR "/examples"));
    w.form->File1->setFileName(QString::fromLatin1(file));
    readButton->click();
    // The streamed text is evaluated only when the check fails, so first() is called only on a
    // non-empty list. An ASSERT in a void helper ends only this helper, not the calling test.
    ASSERT_TRUE(w.rec->messages.isEmpty()) << w.rec->messages.first().text.toStdString();
}

// Clearing first means a later check sees only the messages this click produced, not those of
// earlier steps.
void Press(Model96World& w, QPushButton* button) {
    w.rec->messages.clear();
    button->click();
}

// As in ReadModel, first() is reached only when a message exists.
void ExpectNoMessage(const Model96World& w) {
    EXPECT_TRUE(w.rec->messages.isEmpty()) << w.rec->messages.first().text.toStdString();
}

// Snapshots a curve, so that a later run which overwrites the shared array can be compared with ==
// against it.
std::vector<float> Copy(const SingleArray& a) { return std::vector<float>(a.data(), a.data() + a.size()); }

// The lines between "RESULTS OF THE CALCULATION:" and the column notes.
QStringList ResultLines(const QStringList& lines) {
    // indexOf gives -1 for a missing marker. The "<missing>" result then makes any comparison fail
    // visibly instead of returning lines from the wrong place.
    const auto from = lines.indexOf(QStringLiteral("RESULTS OF THE CALCULATION:"));
    const auto to = lines.indexOf(QStringLiteral("The effective cross section data are listed below in two columns:"));
    if (from < 0 || to < from) return {QStringLiteral("<missing>")};
    return lines.mid(from + 1, to - from - 1);
}

// Saves through a save button and reads the file back: the five header lines
// are checked, the result lines and data rows returned.
struct Saved {
    // The lines between the results marker and the column notes, as ResultLines returns them.
    QStringList result;
    // The numeric rows of the file, as DataRows parses them: energy loss and value.
    std::vector<std::pair<double, double>> rows;
};
// Each save gets a file named after its button, for example "cmdSaveKModelA.txt" in the temporary
// folder, so the saves of one test do not overwrite each other.
Saved SaveAndRead(Model96World& w, const QTemporaryDir& dir, const char* nameBox, const char* button,
                  const QStringList& header) {
    const QString name = QString::fromLatin1(button) + QStringLiteral(".txt");
    w.form->findChild<QLineEdit*>(QString::fromLatin1(nameBox))->setText(name);
    // Clears the record so that the no-message check covers only this save.
    w.rec->messages.clear();
    Click(w.form, button);
    ExpectNoMessage(w);
    const QStringList lines = FileLines(dir.filePath(name));
    EXPECT_GT(lines.size(), 5) << button;
    // A file with no more than the header gives an empty Saved. The caller's row-count checks then
    // fail instead of reading past the end.
    if (lines.size() <= 5) return {};
    EXPECT_EQ(lines.mid(0, 5), header) << button;
    // Header lines are compared in order, so a swapped or missing header line is reported.
    return {ResultLines(lines), DataRows(lines)};
}

// The value in a mean-free-path line "label = 12.34Å".
double PathValue(const QString& line) {
    // Takes the text after the last " = " and drops its final character, the Å unit. For "X =
    // 12.34Å", size 10 and eq 1 give mid(4, 5), that is "12.34".
    const auto eq = line.lastIndexOf(QStringLiteral(" = "));
    return ToDouble(line.mid(eq + 3, line.size() - eq - 4).toStdString());
}

// The library called directly, outside the pages.
struct Direct {
    // Output arrays for the direct calls, sized to cover the pages' 1000-point limit. Unlike the
    // pages' curves, they hold point i at index i with no header slots.
    SingleArray a{0, 1003}, b{0, 1003}, c{0, 1003}, d{0, 1003};
};
// Passes the model in memory (gap, oscillator arrays and count from Module1) together with the
// grid and depth. It receives Model A, Model B and the two trajectory parts of Model A in a, b, c
// and d, in the order the test compares them with the pages.
Direct CallSenvik(float Ep, float Estep, float Emax, float X0) {
    using namespace Module1;
    Direct r;
    Module1::senvik(&Ep, &Estep, &Emax, &X0, r.a.element1(), r.b.element1(), &Egap, W0.element1(), Gamma.element1(),
           A0.element1(), Alfa.element1(), &NumOsc, r.c.element1(), r.d.element1());
    return r;
}
// Same model arguments as CallSenvik, without a depth; the single curve comes back in a.
Direct CallInfmedium(float Ep, float Estep, float Emax) {
    using namespace Module1;
    Direct r;
    Module1::infmedium(&Ep, &Estep, &Emax, &Egap, W0.element1(), Gamma.element1(), A0.element1(), Alfa.element1(), &NumOsc,
              r.a.element1());
    return r;
}

} // namespace

// Model A/B from its default boxes: the run must reproduce the direct library call bit for bit.
// The test also checks the text it writes, the four show buttons and the four save files with
// their headers and data.
TEST(CalcPages, ModelABDefaultsCurvesTextsShowButtonsAndFiles) {
    Pages p = Get();
    Model96World& w = p.w;
    ModelABPage& ab = p.ab;
    // Box order on this page: Ep, step, maximum loss, depth.
    const QStringList defaults{"1000", "0.2", "50", "20"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ab.txtparABVal[static_cast<std::size_t>(i)]->text(), defaults[i]);
    // txtparAB_3 is a caption box, not one of the value boxes.
    EXPECT_EQ(w.form->findChild<QLineEdit*>(QStringLiteral("txtparAB_3"))->text(), QStringLiteral("a = "));
    EXPECT_EQ(ab.cmdCalcKeffModelAB->text(), QStringLiteral("Calculate Keff"));
    // The frame of show buttons stays hidden until a run has given curves to show.
    EXPECT_TRUE(ab.frameShowModelAB->isHidden());

    ReadModel(w, ab.cmdELFfile92, "oxide_sio2_like.elf");
    Press(w, ab.cmdCalcKeffModelAB);
    ExpectNoMessage(w);
    // Every busy indication opened by the run has been closed again.
    EXPECT_EQ(w.rec->busyDepth, 0);

    // 50/0.2 rounds to 250, the library computes 249: the curves, the plot
    // and the sums hold those 249, exactly the direct call's values.
    const Direct d = CallSenvik(1000, 0.2f, 50, 20);
    // The page's four curves, in the same order as the direct call's outputs a, b, c and d.
    const SingleArray* page[] = {&Module1::KModelA, &Module1::KModelB, &Module1::KModelA_in, &Module1::KModelA_out};
    const SingleArray* direct[] = {&d.a, &d.b, &d.c, &d.d};
    double sums[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        // Index 1 carries the point count as a float.
        EXPECT_EQ((*page[k])(1), 249.0f);
        EXPECT_EQ((*page[k])(2), 0.2f); // the loss of the first value
        EXPECT_EQ((*page[k])(3), 0.2f);
        for (int i = 1; i <= 249; ++i) {
            // The page copies each library value unchanged, shifted by the three header slots, so
            // exact equality is required.
            ASSERT_EQ((*page[k])(i + 3), (*direct[k])(i)) << k << " " << i;
            // Sums of the raw values; multiplied by the step 0.2 they give the areas the page
            // prints.
            sums[k] += (*direct[k])(i);
        }
    }
    // The plot shows the Model B curve with the same 249 points.
    EXPECT_EQ(w.form->plotState().PlotN, 249);
    // The two trajectory parts add up to Model A.
    for (int i = 1; i <= 249; i += 31)
        EXPECT_NEAR(d.c(i) + d.d(i), d.a(i), 1e-4 * std::fabs(d.a(i)) + 1e-9) << i;

    // ResultText: empty line, the three Model B paths (unit without a space),
    // empty line, the four areas in the page's order.
    const QStringList lines = Module1::ResultText.split(kBreak);
    // Nine lines: an empty line, three path lines, an empty line, four area lines.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[0].isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ModelB: Total IMFP = [0-9]+\\.[0-9]{2}\u00C5$"))
                    .match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Valence electr. contrib. IMFPv = ")));
    // IMFPv is the reciprocal of Model B's area, sum × 0.2. The tolerance 0.006 covers the two
    // printed decimals (±0.005) and float rounding.
    EXPECT_NEAR(PathValue(lines[2]), 1.0 / (sums[1] * 0.2f), 0.006);
    // The core path checked against a closed form of the energy: 1000 / (0.001 × (ln 1000 − 2)) ≈
    // 1000 / 0.0049078 ≈ 2.04e5 Å. Relative 1e-6 of that is about 0.2, looser than the two printed
    // decimals.
    const double core = 1000.0 / (0.001 * (std::log(1000.0) - 2.0));
    EXPECT_NEAR(PathValue(lines[3]), core, 1e-6 * core);
    EXPECT_TRUE(lines[4].isEmpty());
    const QStringList areas{AreaLineText(QStringLiteral("Area of K_ModelB = "), sums[1] * 0.2f),
                            AreaLineText(QStringLiteral("Area of K_ModelA = "), sums[0] * 0.2f),
                            AreaLineText(QStringLiteral("Area of K_ModelA_in = "), sums[2] * 0.2f),
                            AreaLineText(QStringLiteral("Area of K_ModelA_out = "), sums[3] * 0.2f)};
    // The areas appear as B, A, A_in, A_out, not in the library's output order.
    EXPECT_EQ(lines.mid(5), areas);
    // txtAreas holds only the areas, while Text2 holds Model B's title and the first four
    // ResultText lines.
    EXPECT_EQ(w.form->txtAreas->text(), areas.join(kBreak));
    EXPECT_FALSE(w.form->txtAreas->isHidden());
    EXPECT_EQ(w.form->Text2->text(), ModelABPage::ModelBTitle() + kBreak + lines.mid(0, 4).join(kBreak));
    EXPECT_FALSE(ab.frameShowModelAB->isHidden());

    // The show buttons: caption, curve plotted, title.
    const struct {
        QPushButton* button;
        const char* caption;
        QString title;
    } shows[] = {{ab.cmdKModelA, "K Model A", ModelABPage::ModelATitle()},
                 {ab.KModelA_in, "K Model A-in", QStringLiteral("Cross section Model A incoming trajectory")},
                 {ab.cmdKModlB, "K Model B", ModelABPage::ModelBTitle()},
                 {ab.cmdKModelA_out, "K Model A-out", QStringLiteral("Cross section Model A outgoing trajectory")}};
    for (const auto& s : shows) {
        EXPECT_EQ(s.button->text(), QString::fromLatin1(s.caption));
        // Zeroing PlotN first shows that this click replotted; a leftover 249 from the calculation
        // would otherwise pass.
        w.form->plotState().PlotN = 0;
        s.button->click();
        EXPECT_EQ(w.form->Text2->text(), s.title);
        EXPECT_EQ(w.form->plotState().PlotN, 249);
    }
    // The titles cite the equation numbers that the saved headers name for Model A (13) and Model
    // B (15).
    EXPECT_TRUE(ModelABPage::ModelATitle().contains(QStringLiteral("(13)")));
    EXPECT_TRUE(ModelABPage::ModelBTitle().contains(QStringLiteral("(15)")));

    // The four save buttons: header lines, result line, the 249 points.
    QTemporaryDir dir;
    // Saves go into the temporary folder; ReadModel had pointed Dir1 at the examples.
    w.form->Dir1->setPath(dir.path());
    // The description box's text becomes the fifth header line of every save below.
    w.form->findChild<InfoBox*>(QStringLiteral("txtDescription"))->setText(QStringLiteral("ab notes"));
    // The depth part of the title line, from the default depth of 20.
    const QString depth = QStringLiteral("=20 ") + kA + QStringLiteral(".");
    const QString file = QStringLiteral("ELF function from the file oxide_sio2_like.elf");
    const QString energy = QStringLiteral("Primary energy = 1000 eV.");
    const QString methodA = QStringLiteral("Calculated by Model A for normal incidence and exit, eq. (13)");
    const QString methodB = QStringLiteral("Calculated by Model B for normal incidence and exit, eq. (15)");
    const QString title = QStringLiteral("Effective cross section for electron backscattered at depth X0 ");
    // resultText is true only for the Model A and Model B files. The in and out files leave the
    // lines between the markers as two empty lines.
    const struct {
        const char* button;
        QStringList header;
        bool resultText;
        const SingleArray* curve;
    } saves[] = {
        {"cmdSaveKModelA", {title + depth, methodA, file, energy, "ab notes"}, true, &d.a},
        {"cmdSaveKModelB", {title + depth, methodB, file, energy, "ab notes"}, true, &d.b},
        {"cmdSaveKModelA_in", {QStringLiteral("Way in - ") + title + depth, methodA, file, energy, "ab notes"}, false,
         &d.c},
        {"cmdSaveKModelA_out", {QStringLiteral("Way out - ") + title + depth, methodA, file, energy, "ab notes"},
         false, &d.d}};
    for (const auto& s : saves) {
        const Saved f = SaveAndRead(w, dir, "txtoutfile", s.button, s.header);
        // The file writes ResultText followed by one more line break, hence the extra empty string
        // at the end of the expected list.
        EXPECT_EQ(f.result, s.resultText ? (Module1::ResultText + kBreak).split(kBreak)
                                         : (QStringList{QString(), QString()}))
            << s.button;
        // A 0 0 row comes first, then the 249 points.
        ASSERT_EQ(f.rows.size(), 250u) << s.button; // the 0 0 row and 249 points
        // The last loss is 249 × 0.2 = 49.8; the loose tolerance allows for the rows being a
        // running float sum of the step.
        EXPECT_NEAR(f.rows.back().first, 49.8, 2e-4);
        // Compared in float, to the precision the file writes.
        EXPECT_FLOAT_EQ(static_cast<float>(f.rows.back().second), (*s.curve)(249));
    }
}

// Thin film and infinite medium from their defaults, their texts, show buttons and files. Both
// write the shared Kbulk curve, so the test also checks what a page shows once another calculation
// has replaced its curve.
TEST(CalcPages, ThinFilmAndInfiniteMediumCurvesTextsAndLastRunWins) {
    Pages p = Get();
    Model96World& w = p.w;
    ThinFilmPage& tf = p.tf;
    InfiniteMediumPage& inf = p.inf;
    // Box order on this page: Ep, thickness, maximum loss, step.
    const QStringList tfDefaults{"1000", "50", "50", "0.2"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tf.txtpartval[static_cast<std::size_t>(i)]->text(), tfDefaults[i]);
    // The infinite-medium boxes are keyed 0, 2 and 3, with no key 1, since there is no length box.
    EXPECT_EQ(inf.txtparInfVal.count(1), 0u);
    EXPECT_EQ(inf.txtparInfVal.at(0)->text(), QStringLiteral("1000"));
    EXPECT_EQ(inf.txtparInfVal.at(2)->text(), QStringLiteral("70"));
    EXPECT_EQ(inf.txtparInfVal.at(3)->text(), QStringLiteral("0.2"));
    EXPECT_EQ(inf.cmdCalcKInfFilm->text(), QStringLiteral("Calculate K(T)"));
    // Saving stays disabled until a run has given something to save.
    EXPECT_FALSE(tf.cmdSavetf->isEnabled());
    EXPECT_TRUE(tf.framePlotthinfilm->isHidden());

    // Thin film, defaults: 249 library points; Keff = Ksurf + Kbulk.
    ReadModel(w, tf.cmdReadELFModelAB92, "semiconductor_si_like.elf");
    Press(w, tf.cmdCalcKeffthinfilm);
    ExpectNoMessage(w);
    EXPECT_EQ(w.rec->busyDepth, 0);
    double sum[3] = {0, 0, 0};
    // Keff, Ksurf and Kbulk, whose indices 4 to 252 hold the 249 points.
    const SingleArray* curves[] = {&Module1::Keff, &Module1::Ksurf, &Module1::Kbulk};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ((*curves[k])(1), 249.0f);
        EXPECT_EQ((*curves[k])(3), 0.2f);
        for (int i = 4; i <= 252; ++i) sum[k] += (*curves[k])(i);
    }
    for (int i = 4; i <= 252; i += 37)
        EXPECT_FLOAT_EQ(Module1::Keff(i), Module1::Ksurf(i) + Module1::Kbulk(i)) << i;
    EXPECT_EQ(w.form->plotState().PlotN, 249);
    QStringList lines = Module1::ResultText.split(kBreak);
    // Eight lines, the last three being the areas.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Total IMFP = [0-9]+\\.[0-9]{2}\u00C5$")).match(lines[1]).hasMatch());
    // The path on the third line is the reciprocal of the total area, Keff's sum × 0.2.
    EXPECT_NEAR(PathValue(lines[2]), 1.0 / (sum[0] * 0.2f), 0.006);
    const QStringList tfAreas{AreaLineText(QStringLiteral("Area of K(T) from surface excitations = "), sum[1] * 0.2f),
                              AreaLineText(QStringLiteral("Area of K(T) from volume excitations = "), sum[2] * 0.2f),
                              AreaLineText(QStringLiteral("Total area of K(T) from all excitations = "), sum[0] * 0.2f)};
    EXPECT_EQ(lines.mid(5), tfAreas);
    EXPECT_EQ(w.form->txtAreas->text(), tfAreas.join(kBreak));
    // Text2 carries the curve title and then the first four ResultText lines; the areas go only to
    // txtAreas.
    EXPECT_EQ(w.form->Text2->text(), ThinFilmPage::CurveTitle() + kBreak + lines.mid(0, 4).join(kBreak));
    EXPECT_EQ(ThinFilmPage::CurveTitle(),
              QStringLiteral("Effective cross section K(T) [eV^-1 \u00C5^-1] as a function of energy loss T [eV]"));
    EXPECT_TRUE(tf.cmdSavetf->isEnabled());
    EXPECT_FALSE(tf.framePlotthinfilm->isHidden());
    // Kept so the infinite-medium run on the same grid can be compared with the thin film's bulk
    // term.
    const std::vector<float> thinBulk = Copy(Module1::Kbulk);

    // Show buttons.
    tf.cmdKefftf->click();
    // Keff's show gives the title and one line break, with no path lines after it.
    EXPECT_EQ(w.form->Text2->text(), ThinFilmPage::CurveTitle() + kBreak);
    tf.cmdShowKsurf->click();
    EXPECT_EQ(w.form->Text2->text(), QStringLiteral("Surface excitation contribution to cross section"));
    tf.cmdShowKvol->click();
    EXPECT_EQ(w.form->Text2->text(), QStringLiteral("Bulk excitation contribution to cross section"));
    EXPECT_EQ(tf.cmdShowKsurf->text(), QStringLiteral("Ksurf"));
    EXPECT_EQ(tf.cmdShowKvol->text(), QStringLiteral("Kbulk"));

    // Thin-film files.
    QTemporaryDir dir;
    w.form->Dir1->setPath(dir.path());
    // Text12 is the thin film's notes box; its text ends every header.
    w.form->findChild<InfoBox*>(QStringLiteral("Text12"))->setText(QStringLiteral("tf notes"));
    const QString passed = QStringLiteral("electron that has passed through a thin film");
    const QStringList tail{QStringLiteral("ELF function from the file semiconductor_si_like.elf"),
                           QStringLiteral("Primary energy = 1000 eV."),
                           QStringLiteral("Film thickness = 50 ") + kA + QStringLiteral("."), QStringLiteral("tf notes")};
    const struct {
        const char* button;
        QString first;
        const SingleArray* curve;
    } saves[] = {{"cmdSaveKeff", QStringLiteral("Effective cross section for ") + passed, &Module1::Keff},
                 {"cmdSaveKsurf", QStringLiteral("Surface contribution to the effective cross section for ") + passed,
                  &Module1::Ksurf},
                 {"cmdSaveKbulk", QStringLiteral("Bulk contribution to the effective cross section for ") + passed,
                  &Module1::Kbulk}};
    for (const auto& s : saves) {
        // Each header is the curve's own first line, followed by the four shared lines of tail.
        const Saved f = SaveAndRead(w, dir, "txtfilenametf", s.button, QStringList{s.first} + tail);
        const bool main = s.curve == &Module1::Keff;
        // Only the Keff file carries ResultText; the Ksurf and Kbulk files leave two empty lines.
        EXPECT_EQ(f.result, main ? (Module1::ResultText + kBreak).split(kBreak) : (QStringList{QString(), QString()}));
        ASSERT_EQ(f.rows.size(), 250u) << s.button;
        // The last row is the 249th point, index 252 of the curve.
        EXPECT_FLOAT_EQ(static_cast<float>(f.rows.back().second), (*s.curve)(252));
    }

    // Infinite medium on the thin film's grid: the same bulk integral.
    ReadModel(w, inf.cmdReadELFInf, "semiconductor_si_like.elf");
    // A maximum of 50 with the default step 0.2 gives the thin film's grid of 249 points.
    inf.txtparInfVal.at(2)->setText(QStringLiteral("50"));
    // A marker text; the infinite-medium run must leave txtAreas as it is, as checked further
    // down.
    w.form->txtAreas->setText(QStringLiteral("earlier areas"));
    Press(w, inf.cmdCalcKInfFilm);
    ExpectNoMessage(w);
    ASSERT_EQ(Module1::Kbulk(1), 249.0f);
    // The two libraries compute the bulk term separately, so they must agree to relative 1e-5, not
    // bit for bit. thinBulk is indexed like Kbulk.
    for (int i = 4; i <= 252; ++i)
        EXPECT_NEAR(Module1::Kbulk(i), thinBulk[static_cast<std::size_t>(i)], 1e-5 * std::fabs(thinBulk[static_cast<std::size_t>(i)]) + 1e-12)
            << i;

    // Defaults 70/0.2: 349 library points, exactly the direct call's; three
    // lines of text, no areas, no frame.
    inf.txtparInfVal.at(2)->setText(QStringLiteral("70"));
    // Back to the default maximum of 70, which gives the 349-point grid.
    Press(w, inf.cmdCalcKInfFilm);
    ExpectNoMessage(w);
    const Direct d = CallInfmedium(1000, 0.2f, 70);
    // 70 / 0.2 is 350 losses; the library gives 349, as with 250 and 249 above.
    ASSERT_EQ(Module1::Kbulk(1), 349.0f);
    double infSum = 0;
    for (int i = 1; i <= 349; ++i) {
        // Exact equality with the direct call, shifted by the three header slots.
        ASSERT_EQ(Module1::Kbulk(i + 3), d.a(i)) << i;
        infSum += d.a(i);
    }
    EXPECT_EQ(w.form->plotState().PlotN, 349);
    lines = Module1::ResultText.split(kBreak);
    // Three lines and no leading empty line, unlike the other two pages.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Total IMFP = ")));
    EXPECT_TRUE(lines[0].endsWith(kA));
    // The second line's path is the reciprocal of the area, sum × 0.2, within the same 0.006.
    EXPECT_NEAR(PathValue(lines[1]), 1.0 / (infSum * 0.2f), 0.006);
    // Text2 holds the title and the whole ResultText.
    EXPECT_EQ(w.form->Text2->text(), InfiniteMediumPage::CurveTitle() + kBreak + Module1::ResultText);
    EXPECT_EQ(InfiniteMediumPage::CurveTitle(),
              QStringLiteral("Cross section K(T) [eV^-1 \u00C5^-1] as a function of energy loss T [eV]"));
    EXPECT_EQ(w.form->txtAreas->text(), QStringLiteral("earlier areas"));

    // The last run wins Kbulk: the thin film's "Kbulk" no longer shows its
    // own curve and shows nothing, naming the calculation that replaced it.
    const QString text2 = w.form->Text2->text();
    w.rec->messages.clear();
    tf.cmdShowKvol->click();
    // Exactly one message: the refusal, and nothing else.
    ASSERT_EQ(w.rec->messages.size(), 1);
    EXPECT_EQ(
        w.rec->messages[0].text,
        QStringLiteral("Nothing is shown: the curve now holds the result of the infinite-medium calculation, which "
                       "ran after this page's. Calculate again on this page."));
    EXPECT_EQ(w.form->Text2->text(), text2);
    // The plot still holds the infinite medium's 349 points; nothing was redrawn.
    EXPECT_EQ(w.form->plotState().PlotN, 349);
    // Its file: the page's header lines, ResultText, the 349 points.
    w.form->Dir1->setPath(dir.path());
    w.form->findChild<InfoBox*>(QStringLiteral("txtFileDescription"))->setText(QStringLiteral("inf notes"));
    const Saved f = SaveAndRead(
        w, dir, "txtFileNameCrossSection", "cmdSaveCrossSection",
        {QStringLiteral("Cross section in (eV^-1 ") + kA + QStringLiteral("^-1) for electron travelling in an infinite medium"),
         QStringLiteral("ELF function from the file semiconductor_si_like.elf. "),
         QStringLiteral("Primary energy = 1000 eV."), QString(), QStringLiteral("inf notes")});
    // As on the other pages, ResultText is followed by one more line break.
    EXPECT_EQ(f.result, (Module1::ResultText + kBreak).split(kBreak));
    ASSERT_EQ(f.rows.size(), 350u);
    EXPECT_FLOAT_EQ(static_cast<float>(f.rows.back().second), d.a(349));

    // Keff: a Model 96 run replaces the thin-film total, and the thin film's
    // "Keff" shows nothing; a thin-film run then does the same to Model 96's.
    SetBoxes(*p.w.page, Defaults());
    Press(w, p.w.page->cmdCalcKeffModel96);
    ExpectNoMessage(w);
    Press(w, tf.cmdKefftf);
    ASSERT_EQ(w.rec->messages.size(), 1);
    EXPECT_TRUE(w.rec->messages[0].text.contains(QStringLiteral("the result of the Model 96 calculation")));
    // The refused show leaves the plot at Model 96's 100 points.
    EXPECT_EQ(w.form->plotState().PlotN, 100);
    // The thin-film run now takes Keff back, so Model 96's own Keff show is refused in turn.
    Press(w, tf.cmdCalcKeffthinfilm);
    Press(w, p.w.page->cmdKeff);
    ASSERT_EQ(w.rec->messages.size(), 1);
    EXPECT_TRUE(w.rec->messages[0].text.contains(QStringLiteral("the result of the thin-film calculation")));
    // The plot holds the thin film's 249 points, and Text2 is not Model 96's title.
    EXPECT_EQ(w.form->plotState().PlotN, 249);
    EXPECT_NE(w.form->Text2->text(), QStringLiteral("Keff Model 96"));
    // The curves of its own still show.
    Press(w, p.w.page->cmdKvi);
    ExpectNoMessage(w);
    EXPECT_EQ(w.form->plotState().PlotN, 100);
}

// On a grid of step 0.4 up to 20 on every page, each curve's first value must lie at the loss 0.4,
// not at 0. This holds in the plot, in the mouse read-out, in the plot file and in the result
// file.
TEST(CalcPages, EveryCurveIsDrawnReadAndSavedAtItsTrueLoss) {
    Pages p = Get();
    Model96World& w = p.w;
    QTemporaryDir dir;
    w.form->Dir1->setPath(dir.path());
    // Puts the model in memory that the following runs use.
    SetExampleModel();
    SetBoxes(*w.page, {"1000", "0.4", "20", "20", "0", "0"});
    // The pages order their boxes differently, so each box is passed in by role.
    const auto set = [](TextBox* Ep, TextBox* step, TextBox* max) {
        Ep->setText(QStringLiteral("1000"));
        step->setText(QStringLiteral("0.4"));
        max->setText(QStringLiteral("20"));
    };
    set(p.ab.txtparABVal[0], p.ab.txtparABVal[1], p.ab.txtparABVal[2]);
    set(p.tf.txtpartval[0], p.tf.txtpartval[3], p.tf.txtpartval[2]);
    set(p.inf.txtparInfVal.at(0), p.inf.txtparInfVal.at(3), p.inf.txtparInfVal.at(2));
    // The form's own step and maximum boxes get the same grid, so the loss-function plot also
    // gives 49 points.
    w.form->findChild<QLineEdit*>(QStringLiteral("txtE_step"))->setText(QStringLiteral("0.4"));
    w.form->findChild<QLineEdit*>(QStringLiteral("txtE_max"))->setText(QStringLiteral("20"));
    // Every curve's first value is the loss T = Estep = 0.4: the plot starts
    // there, the read-out at the first point says so, the plot file and the
    // result file write it there. The result file keeps its rows 0, Estep, ...
    const struct {
        const char* name;
        QPushButton* calc;
        const SingleArray* curve;
        const char* saveButton; // the result file's (none for the loss function)
        const char* nameBox;
    } cases[] = {
        {"Model 96", w.page->cmdCalcKeffModel96, &Module1::Keff, "cmdSavekeff96", "txtSaveFile96"},
        {"Model A/B", p.ab.cmdCalcKeffModelAB, &Module1::KModelB, "cmdSaveKModelB", "txtoutfile"},
        {"thin film", p.tf.cmdCalcKeffthinfilm, &Module1::Keff, "cmdSaveKeff", "txtfilenametf"},
        {"infinite medium", p.inf.cmdCalcKInfFilm, &Module1::Kbulk, "cmdSaveCrossSection", "txtFileNameCrossSection"},
        {"loss function", w.form->findChild<QPushButton*>(QStringLiteral("cmdPlotELF")), &Module1::PlotBuf, nullptr,
         nullptr},
    };
    for (const auto& c : cases) {
        // Names the page in every failure that follows.
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.calc, nullptr);
        Press(w, c.calc);
        ExpectNoMessage(w);
        const SingleArray& curve = *c.curve;
        EXPECT_EQ(curve(1), 49.0f); // 20/0.4 truncated by the library
        EXPECT_EQ(curve(2), 0.4f);
        EXPECT_EQ(curve(3), 0.4f);
        // The plot and the read-out at its first point (the left end of the axis).
        EXPECT_EQ(w.form->plotState().PlotE0, 0.4f);
        // Sends a button-less mouse move straight to the plot. The read-out label there must then
        // report the first loss, 0.40.
        const QPointF at(w.form->picPlot->toPixelX(0), w.form->picPlot->toPixelY(50));
        QMouseEvent move(QEvent::MouseMove, at, w.form->picPlot->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w.form->picPlot, &move);
        const auto* readout = w.form->picPlot->findChild<QLabel*>(QStringLiteral("sbStatusBarPanel1"));
        ASSERT_NE(readout, nullptr);
        EXPECT_TRUE(readout->text().startsWith(QStringLiteral("x: 0.40,"))) << readout->text().toStdString();
        // The plot file: point 1 at the first energy.
        const QString plotFile = dir.filePath(QStringLiteral("plot.txt"));
        Plot plot;
        // A default Plot is enough; only the data columns are checked.
        ASSERT_TRUE(SavePlotFile(plotFile, curve, plot));
        const QStringList plotLines = FileLines(plotFile);
        ASSERT_GT(plotLines.size(), 2);
        EXPECT_EQ(plotLines[1].section(QLatin1Char(','), 0, 0), QStringLiteral("0.4"));
        EXPECT_EQ(plotLines[2].section(QLatin1Char(','), 0, 0), QStringLiteral("0.8"));
        // The loss function has no result file.
        if (!c.saveButton) continue;
        // The result file: the row 0 0, then T = 0.4 with the first value.
        const QString name = QString::fromLatin1(c.saveButton) + QStringLiteral(".txt");
        w.form->findChild<QLineEdit*>(QString::fromLatin1(c.nameBox))->setText(name);
        Click(w.form, c.saveButton);
        ExpectNoMessage(w);
        const auto rows = DataRows(FileLines(dir.filePath(name)));
        // A 0 0 row and the 49 points.
        ASSERT_EQ(rows.size(), 50u);
        EXPECT_EQ(rows[0], std::make_pair(0.0, 0.0));
        EXPECT_FLOAT_EQ(static_cast<float>(rows[1].first), 0.4f);
        EXPECT_NEAR(rows[49].first, 19.6, 1e-4); // the running float sum of the rows, as before
        // The same value at the same loss in both files (seven digits each).
        EXPECT_NEAR(rows[1].second, curve(4), 1e-6 * std::fabs(curve(4)));
        EXPECT_NEAR(plotLines[1].section(QLatin1Char(','), 1, 1).toDouble(), curve(4), 1e-6 * std::fabs(curve(4)));
    }
}

// Runs the same grid limit and refusal cases on each of the three pages. A refused run must change
// no curve or ResultText, must clear and hide Text2 and txtAreas, and must make the show buttons
// explain why they show nothing.
TEST(CalcPages, GridLimitAndFailuresOnEveryPage) {
    Pages p = Get();
    Model96World& w = p.w;
    SetExampleModel();
    struct Page {
        const char* name;
        QPushButton* calc;
        TextBox* Ep;
        TextBox* step;
        TextBox* max;
        TextBox* length; // the depth or the thickness (none on the infinite medium)
        const SingleArray* main;
        // A reference, so forget() acts on the loader the page itself uses.
        LibraryBinding& binding;
        QPushButton* show; // a show button (none on the infinite medium)
    };
    const Page pages[] = {
        {"Model A/B", p.ab.cmdCalcKeffModelAB, p.ab.txtparABVal[0], p.ab.txtparABVal[1], p.ab.txtparABVal[2],
         p.ab.txtparABVal[3], &Module1::KModelB, Module1::senvikBinding(), p.ab.cmdKModelA},
        {"thin film", p.tf.cmdCalcKeffthinfilm, p.tf.txtpartval[0], p.tf.txtpartval[3], p.tf.txtpartval[2],
         p.tf.txtpartval[1], &Module1::Keff, Module1::thinfilmBinding(), p.tf.cmdShowKsurf},
        {"infinite medium", p.inf.cmdCalcKInfFilm, p.inf.txtparInfVal.at(0), p.inf.txtparInfVal.at(3),
         p.inf.txtparInfVal.at(2), nullptr, &Module1::Kbulk, Module1::infmediumBinding(), nullptr}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        // Kept and written back at the end of each page, so the next page and test start from
        // these boxes.
        const QString Ep = page.Ep->text(), step = page.step->text(), max = page.max->text();
        // Exactly 1000 points are accepted; 1001 only give the message.
        page.step->setText(QStringLiteral("0.5"));
        page.max->setText(QStringLiteral("500"));
        Press(w, page.calc);
        ExpectNoMessage(w);
        EXPECT_EQ((*page.main)(1), 1000.0f);
        // Index 1003 is the 1000th point: three header slots plus 1000.
        EXPECT_GT((*page.main)(1003), 0.0f);
        // Snapshots against which every refused run below is checked.
        const std::vector<float> kept = Copy(*page.main);
        const QString result = Module1::ResultText;
        ASSERT_FALSE(w.form->Text2->text().isEmpty());
        // No curve changes, and nothing of the good run stays on show: its
        // title, mean free paths and areas go; the show buttons say why.
        QString refusal;
        // The ASSERTs inside return only from this lambda; the rest of the page's cases still run.
        // The show button is pressed after the refusal, so its message reflects the failed run,
        // not the earlier good one.
        const auto expectRefused = [&](const QString& message) {
            Press(w, page.calc);
            ASSERT_EQ(w.rec->messages.size(), 1);
            refusal = w.rec->messages[0].text;
            EXPECT_TRUE(refusal.startsWith(message)) << refusal.toStdString();
            EXPECT_EQ(Copy(*page.main), kept);
            EXPECT_EQ(w.form->Text2->text(), QString());
            EXPECT_TRUE(w.form->Text2->isHidden());
            EXPECT_EQ(w.form->txtAreas->text(), QString());
            EXPECT_TRUE(w.form->txtAreas->isHidden());
            EXPECT_EQ(Module1::ResultText, result);
            EXPECT_EQ(w.rec->busyDepth, 0);
            if (!page.show) return;
            Press(w, page.show);
            ASSERT_EQ(w.rec->messages.size(), 1);
            EXPECT_EQ(w.rec->messages[0].text,
                      QStringLiteral("Nothing is shown: the last calculation of this page gave "
                                     "no result. Calculate again."));
        };
        // A bad box is named with its text: the box the user must change. The
        // model message stays for a missing model.
        const QString maxBox = QStringLiteral("The box \"") + BoxCaption(page.max) + QStringLiteral("\" holds ");
        const QString stepBox = QStringLiteral("The box \"") + BoxCaption(page.step) + QStringLiteral("\" holds ");
        const QString epRange = QStringLiteral("The box \"") + BoxCaption(page.Ep) +
                                QStringLiteral("\" holds \"%1\": the value must be greater than 0 eV and at most "
                                               "30000 eV.");
        // The second loss of the 0.2 grid is 2 × 0.2 = 0.4, the figure the message names.
        const QString noPoint = QStringLiteral(": the grid must hold at least two losses: the maximum must be at least "
                                               "the second loss, 0.4 eV.");
        const struct {
            const char *Ep, *step, *max;
            QString message;
        } cases[] = {
            {"1000", "0.5", "500.5", maxBox + QStringLiteral("\"500.5\": max number of points is 1000")},
            {"1000", "0.5", "-5", maxBox + QStringLiteral("\"-5\": the maximum must not be negative.")},
            {"1000", "0.5", "abc", maxBox + QStringLiteral("\"abc\": this is not a number.")},
            {"1000", "0", "50", stepBox + QStringLiteral("\"0\": the step must be greater than 0.")},
            {"1000", "0.2", "0", maxBox + QStringLiteral("\"0\"") + noPoint},
            {"1000", "0.2", "0.1", maxBox + QStringLiteral("\"0.1\"") + noPoint},
            {"1000", "0.2", "0.2", maxBox + QStringLiteral("\"0.2\"") + noPoint}, // one point: nothing to plot
            {"1", "0.2", "50", maxBox + QStringLiteral("\"50\": every energy loss must be below Ep (1 eV)")},
            {"50", "0.2", "50", maxBox + QStringLiteral("\"50\": every energy loss must be below Ep (50 eV)")},
            // Above the highest energy the libraries compute right (one range for every page).
            {"1E10", "0.5", "50", epRange.arg(QStringLiteral("1E10"))},
            {"30000.1", "0.5", "50", epRange.arg(QStringLiteral("30000.1"))},
        };
        // Each case sets all three boxes, so no case depends on the one before.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.message.toStdString());
            page.Ep->setText(QString::fromLatin1(c.Ep));
            page.step->setText(QString::fromLatin1(c.step));
            page.max->setText(QString::fromLatin1(c.max));
            expectRefused(c.message);
        }
        // The gap case below needs a valid Ep and step.
        page.Ep->setText(Ep);
        page.step->setText(QStringLiteral("0.5"));
        // Losses that all lie below the model's gap: no loss to compute.
        Module1::Egap = 10.0f;
        page.max->setText(QStringLiteral("9.5"));
        expectRefused(maxBox + QStringLiteral("\"9.5\": the losses of the grid end at 9.5 eV, below the energy gap of "
                                              "the model, 10 eV: the maximum must lie above the gap."));
        Module1::Egap = 0.0f;
        page.max->setText(QStringLiteral("50"));
        // Only Model A/B (depth) and the thin film (thickness) have a length box.
        if (page.length) {
            const QString length = page.length->text();
            // Below 0.001 Å the libraries' single precision gives wrong
            // results (a film of 1E-18 Å would show a mean free path of 13 Å).
            for (const char* bad : {"0", "-20", "1E-18"}) {
                page.length->setText(QString::fromLatin1(bad));
                expectRefused(QStringLiteral("The box \"") + BoxCaption(page.length) + QStringLiteral("\" holds \"") +
                              QString::fromLatin1(bad) + QStringLiteral("\": the value must be at least 0.001 \u00C5."));
            }
            page.length->setText(length);
        }
        // A missing library: the message with the loader's reason, and the next call tries again.
        QTemporaryDir empty;
        SetLibraryFolder(empty.path());
        page.binding.forget();
        expectRefused(LibraryNotCalledMessage(QStringLiteral("File not found: ")));
        SetLibraryFolder(QStringLiteral(KELVARA_BIN_DIR));
        // No model read (no oscillator, ac = 0).
        for (SingleArray* a : {&Module1::W0, &Module1::A0, &Module1::Gamma, &Module1::Alfa}) a->clear();
        Module1::NumOsc = 0;
        Module1::Core_ac = Module1::Core_bc = 0.0f;
        expectRefused(QStringLiteral("You must first read ELF data file"));
        // This refusal is the plain message, with no box text after it.
        EXPECT_EQ(refusal, QStringLiteral("You must first read ELF data file"));
        SetExampleModel();
        // Losses up to just below Ep: Model A/B's library gives them all; the
        // thin-film and infinite-medium libraries give 0 from 0.85 Ep on, and
        // the run names the highest loss with a value.
        page.Ep->setText(QStringLiteral("1000"));
        page.step->setText(QStringLiteral("2"));
        page.max->setText(QStringLiteral("998"));
        if (page.main == &Module1::KModelB) {
            Press(w, page.calc);
            ExpectNoMessage(w);
        } else {
            expectRefused(maxBox + QStringLiteral("\"998\": the curve is 0 from 850 eV on: for these values the "
                                                  "momentum range of those losses has closed. The highest loss with a "
                                                  "value is 848 eV: type a maximum of at most 848 eV."));
            page.max->setText(QStringLiteral("848"));
            Press(w, page.calc);
            ExpectNoMessage(w);
        }
        // Restores the boxes kept at the start of this page.
        page.Ep->setText(Ep);
        page.step->setText(step);
        page.max->setText(max);
    }
}

// Reads each example model through each page's own read button, then calculates, shows each curve
// and saves. Every value must be finite and the saved curve must have a positive sum.
TEST(CalcPages, EveryExampleModelCalculatesShowsAndSavesOnEveryPage) {
    Pages p = Get();
    Model96World& w = p.w;
    QTemporaryDir dir;
    for (const char* model : kExamples) {
        SCOPED_TRACE(model);
        const struct {
            QPushButton* read;
            QPushButton* calc;
            std::vector<QPushButton*> shows;
            const char* nameBox;
            const char* save;
        } pages[] = {{p.ab.cmdELFfile92, p.ab.cmdCalcKeffModelAB,
                      {p.ab.cmdKModelA, p.ab.KModelA_in, p.ab.cmdKModlB, p.ab.cmdKModelA_out}, "txtoutfile",
                      "cmdSaveKModelB"},
                     {p.tf.cmdReadELFModelAB92, p.tf.cmdCalcKeffthinfilm,
                      {p.tf.cmdKefftf, p.tf.cmdShowKsurf, p.tf.cmdShowKvol}, "txtfilenametf", "cmdSaveKeff"},
                     {p.inf.cmdReadELFInf, p.inf.cmdCalcKInfFilm, {}, "txtFileNameCrossSection", "cmdSaveCrossSection"}};
        for (const auto& page : pages) {
            ReadModel(w, page.read, model);
            Press(w, page.calc);
            ExpectNoMessage(w);
            // Neither NaN nor infinity may appear as text in ResultText.
            EXPECT_FALSE(Module1::ResultText.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
            EXPECT_FALSE(Module1::ResultText.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
            for (QPushButton* show : page.shows) {
                // Zeroing PlotN shows that each click replots the 249-point default grid.
                w.form->plotState().PlotN = 0;
                show->click();
                EXPECT_EQ(w.form->plotState().PlotN, 249) << show->objectName().toStdString();
            }
            w.form->Dir1->setPath(dir.path());
            w.form->findChild<QLineEdit*>(QString::fromLatin1(page.nameBox))->setText(QStringLiteral("k.txt"));
            w.rec->messages.clear();
            Click(w.form, page.save);
            ExpectNoMessage(w);
            const auto rows = DataRows(FileLines(dir.filePath(QStringLiteral("k.txt"))));
            // More than 249 rows: the 0 0 row plus at least 249 points, 349 on the infinite-medium
            // page.
            ASSERT_GT(rows.size(), 249u);
            double area = 0;
            for (const auto& row : rows) {
                // Sums every value, so a curve that is everywhere zero fails.
                EXPECT_TRUE(std::isfinite(row.second));
                area += row.second;
            }
            EXPECT_GT(area, 0.0);
        }
    }
}

// No calculation on a model the table does not show: while a box of the
// oscillator table cannot be used, every calculation of either window is
// refused naming the box, and nothing of the page changes; corrected, the
// model in use is exactly the table, and so is the run's file.
TEST(CalcPages, NoCalculationWhileATableBoxCannotBeUsed) {
    Pages p = Get();
    Model96World& w = p.w;
    Form1& f = *w.form;
    QTemporaryDir dir;
    // The photoemission page lives in its own window, formXPS, and takes part in the refusals too.
    auto* pe = Forms::formXPS().findChild<PhotoemissionPage*>();
    ASSERT_NE(pe, nullptr);
    const std::pair<const char*, QPushButton*> calcs[] = {{"Model 96", w.page->cmdCalcKeffModel96},
                                                          {"Model A/B", p.ab.cmdCalcKeffModelAB},
                                                          {"thin film", p.tf.cmdCalcKeffthinfilm},
                                                          {"infinite medium", p.inf.cmdCalcKInfFilm},
                                                          {"photoemission", pe->cmdCalcKeffphotoem97}};
    // Finds a box of the main form by its object name.
    const auto box = [&f](const QString& name) { return f.findChild<QLineEdit*>(name); };
    // Table cells are named column_row, for example "txtgamma_3".
    const auto cell = [&box](const char* column, int row) { return box(QString("%1_%2").arg(column).arg(row)); };
    // Reads the four-oscillator example through the option-6 page; the ASSERT stops only this
    // lambda.
    const auto readOxide = [&] {
        f.option(6)->select();
        f.Dir1->setPath(QStringLiteral(KELVARA_SOURCE_DIR "/examples"));
        f.File1->setFileName(QStringLiteral("oxide_sio2_like.elf"));
        Click(&f, "cmdReadELFdata");
        ASSERT_EQ(Module1::NumOsc, 4);
    };
    readOxide();
    // With a usable table, each of the five calculations first runs without a message.
    for (const auto& [name, calc] : calcs) {
        SCOPED_TRACE(name);
        Press(w, calc);
        ExpectNoMessage(w);
    }
    const struct {
        const char* what;
        std::function<void()> spoil;
        // The part of the box the refusal must quote: its caption and row, or the text it holds.
        const char* named; // what the message quotes of the box
    } spoiled[] = {
        {"an empty gamma", [&] { cell("txtgamma", 3)->setText(""); }, "\"gamma in row 3\" is empty"},
        {"a negative A0", [&] { cell("txtA0", 2)->setText("-1"); }, "\"A0 in row 2\" holds \"-1\""},
        {"a decimal comma", [&] { box("txtE_Gap")->setText("1,5"); }, "holds \"1,5\""},
        {"an index of 0", [&] { box("txtRef_Index")->setText("0"); }, "holds \"0\""},
        {"an ac that is no number", [&] { box("txt_Core_ac")->setText("abc"); }, "holds \"abc\""},
    };
    for (const auto& bad : spoiled) {
        SCOPED_TRACE(bad.what);
        readOxide();
        bad.spoil();
        // Also clears a row, so the table no longer matches the model in memory while it is
        // spoiled.
        cell("txtw0", 4)->setText(""); // a row cleared while the table cannot be used
        for (const auto& [name, calc] : calcs) {
            SCOPED_TRACE(name);
            // Snapshots showing that the refused run leaves the curves, ResultText and areas as
            // they were.
            const QString result = Module1::ResultText;
            const std::vector<float> keff = Copy(Module1::Keff), kbulk = Copy(Module1::Kbulk);
            const QString areas = f.txtAreas->text();
            Press(w, calc);
            ASSERT_EQ(w.rec->messages.size(), 1);
            // The message is the one TableRefusalMessage gives for the table as it stands, and it
            // names the spoiled box.
            EXPECT_EQ(w.rec->messages[0].text, TableRefusalMessage());
            EXPECT_TRUE(w.rec->messages[0].text.contains(QString::fromLatin1(bad.named)))
                << w.rec->messages[0].text.toStdString();
            EXPECT_EQ(Module1::ResultText, result);
            EXPECT_EQ(Copy(Module1::Keff), keff);
            EXPECT_EQ(Copy(Module1::Kbulk), kbulk);
            EXPECT_EQ(f.txtAreas->text(), areas);
        }
    }
    // Corrected by typing: the model is the table, rows and all.
    readOxide();
    // Three rows by column (w0, A0, gamma, alfa). Row 3's gamma is left empty to be refused first.
    const char* const typed[3][4] = {{"5", "1", "2", "0.1"}, {"10", "20", "3", "0.1"}, {"20", "100", "", "0.5"}};
    const char* const columns[4] = {"txtw0", "txtA0", "txtgamma", "txtalfa"};
    // Row 4 is cleared, so the table holds three rows.
    for (int c = 0; c < 4; ++c) cell(columns[c], 4)->setText("");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) cell(columns[c], r + 1)->setText(QString::fromLatin1(typed[r][c]));
    Press(w, w.page->cmdCalcKeffModel96);
    ASSERT_EQ(w.rec->messages.size(), 1);
    EXPECT_TRUE(w.rec->messages[0].text.contains("\"gamma in row 3\" is empty"));
    // Filling the empty gamma makes the whole table usable.
    cell("txtgamma", 3)->setText("4");
    for (const auto& [name, calc] : calcs) {
        SCOPED_TRACE(name);
        Press(w, calc);
        ExpectNoMessage(w);
        // Every calculation now uses the three typed rows.
        EXPECT_EQ(Module1::NumOsc, 3);
    }
    f.Dir1->setPath(dir.path());
    // Option 1 is the infinite-medium page, as in the tables of the tests below.
    f.option(1)->select();
    Press(w, p.inf.cmdCalcKInfFilm);
    f.findChild<QLineEdit*>(QStringLiteral("txtFileNameCrossSection"))->setText(QStringLiteral("k.txt"));
    Click(&f, "cmdSaveCrossSection");
    ExpectNoMessage(w);
    const QStringList lines = FileLines(dir.filePath(QStringLiteral("k.txt")));
    // Locates the count line of the saved model. The three oscillator rows start three lines after
    // it, and the "***" line after them ends the table.
    const auto count = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*3\\s+Number of oscillators")));
    ASSERT_GT(count, 0) << lines.join('\n').toStdString();
    const QStringList expected = {"5", "1", "2", "0.1", "10", "20", "3", "0.1", "20", "100", "4", "0.5"};
    QStringList rows;
    for (int i = 0; i < 3; ++i)
        rows += lines.value(count + 3 + i).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_EQ(rows, expected) << lines.mid(count, 7).join('\n').toStdString();
    EXPECT_TRUE(lines.value(count + 6).startsWith(QStringLiteral("***"))); // no fourth row
    f.option(6)->select();
    readOxide(); // the next test starts from a usable table
}

// What a page shows of its run belongs to the model in memory: shown again
// after another model was read in the photoemission window, or with another
// model read through its own button, the page shows nothing of its run (title,
// areas, the curve, Model 96's panel of mean free paths), and its buttons say
// why they show and save nothing.
TEST(CalcPages, APageShowsNothingOfARunOfAnotherModel) {
    // Shows the main window, so visibility checks behave as when the program runs.
    Pages p = Get();
    Model96World& w = p.w;
    Form1& f = *w.form;
    Forms::MDIForm1().show(); // the pages are shown as in the program
    QTemporaryDir dir;
    const QString changed = QStringLiteral("the oscillator model has changed since this page's calculation");
    // True when every pixel of the plot equals its top-left pixel, that is, when nothing is drawn.
    const auto blank = [&f] {
        const QImage& image = f.picPlot->image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0)) return false;
        return true;
    };
    // Reads an example through a read button of the main form, with folder and file set first.
    const auto read = [&f](const char* button, const char* file) {
        f.Dir1->setPath(QStringLiteral(KELVARA_SOURCE_DIR "/examples"));
        f.File1->setFileName(QString::fromLatin1(file));
        Click(&f, button);
    };
    // Per page: the option that selects it, its read, calculate and back buttons, one show button,
    // and one save button with its name box.
    const struct {
        int option;
        const char *read, *calc, *back;
        QPushButton* show;
        const char *save, *nameBox;
    } pages[] = {
        {4, "cmdELFfile96", "cmdCalcKeffModel96", "Command11", w.page->cmdKvi, "cmdSavekvacin96", "txtSaveFile96"},
        {2, "cmdELFfile92", "cmdCalcKeffModelAB", "Command12", p.ab.cmdKModelA, "cmdSaveKModelA", "txtoutfile"},
        {3, "cmdReadELFModelAB92", "cmdCalcKeffthinfilm", "Command10", p.tf.cmdShowKsurf, "cmdSaveKsurf",
         "txtfilenametf"},
        {1, "cmdReadELFInf", "cmdCalcKInfFilm", "Command6", nullptr, "cmdSaveCrossSection", "txtFileNameCrossSection"}};
    // The model is changed either through the page's own read button or in the photoemission
    // window; both must blank the page.
    for (const bool readOnThePage : {false, true}) {
        for (const auto& page : pages) {
            SCOPED_TRACE(std::string(page.calc) + (readOnThePage ? " read on the page" : " read elsewhere"));
            w.rec->messages.clear();
            f.option(page.option)->select();
            read(page.read, "semiconductor_si_like.elf");
            Click(&f, page.calc);
            ExpectNoMessage(w);
            ASSERT_FALSE(blank());
            // Opens Model 96's panel of mean free paths, so its hiding below is proven.
            if (page.option == 4) w.page->cmdShowIMFP_eff->click();
            if (readOnThePage) {
                read(page.read, "oxide_sio2_like.elf");
                // Reading a model on the page plots the loss function, with its own title in
                // Text2.
                EXPECT_EQ(f.Text2->text(), QStringLiteral("ELF function:  Im(-1/epsilon)"));
            } else {
                // Leaves the page and reads the other model in formXPS, then comes back to the
                // same page.
                Click(&f, page.back);
                f.option(5)->select();
                formXPS& xps = Forms::formXPS();
                xps.Dir2->setPath(QStringLiteral(KELVARA_SOURCE_DIR "/examples"));
                xps.File2->setFileName(QStringLiteral("oxide_sio2_like.elf"));
                xps.cmdReadELF_XPS->click();
                xps.cmdMainMenu->click();
                f.option(page.option)->select();
                EXPECT_TRUE(blank());
                EXPECT_TRUE(f.Text2->isHidden());
            }
            ExpectNoMessage(w);
            EXPECT_EQ(f.txtAreas->text(), QString());
            EXPECT_TRUE(f.txtAreas->isHidden());
            EXPECT_TRUE(w.page->frameshowIMFP[0]->isHidden());
            f.Dir1->setPath(dir.path());
            f.findChild<QLineEdit*>(QString::fromLatin1(page.nameBox))->setText(QStringLiteral("k.txt"));
            // The save is refused, and the check after it shows that no file was created.
            Press(w, f.findChild<QPushButton*>(QString::fromLatin1(page.save)));
            ASSERT_EQ(w.rec->messages.size(), 1);
            EXPECT_TRUE(w.rec->messages[0].text.startsWith(QStringLiteral("Nothing was written: ") + changed));
            EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("k.txt"))));
            const QString noShow =
                QStringLiteral("Nothing is shown: ") + changed + QStringLiteral(". Calculate again on this page.");
            // The page's show button, and for Model 96 also the panel button, each give the same
            // refusal.
            for (QPushButton* show : {page.show, page.option == 4 ? w.page->cmdShowIMFP_eff : nullptr}) {
                if (!show) continue;
                Press(w, show);
                ASSERT_EQ(w.rec->messages.size(), 1);
                EXPECT_EQ(w.rec->messages[0].text, noShow);
            }
            EXPECT_TRUE(w.page->frameshowIMFP[0]->isHidden());
            // Back to the menu, so the next page starts from there.
            Click(&f, page.back);
        }
    }
}

// With KELVARA_SCREENSHOT set to a file name, the main form is drawn on each
// of the three pages after a calculation, for a person to look at.
TEST(CalcPages, PicturesOfThePagesAfterACalculation) {
    // Runs only when a target file name is given in the environment.
    const QByteArray target = qgetenv("KELVARA_SCREENSHOT");
    if (target.isEmpty()) GTEST_SKIP() << "KELVARA_SCREENSHOT not set";
    Pages p = Get();
    Model96World& w = p.w;
    w.form->show();
    const auto picture = [&](const char* suffix) {
        QString name = QString::fromLocal8Bit(target);
        // Inserts the suffix before the last dot; "shot.png" becomes "shot_ab.png".
        name.insert(name.lastIndexOf(QLatin1Char('.')), QString::fromLatin1(suffix));
        EXPECT_TRUE(w.form->grab().toImage().save(name));
    };
    const struct {
        int option;
        QPushButton* read;
        QPushButton* calc;
        QPushButton* save;
        QPushButton* back;
        const char* suffix;
        const char* saveSuffix;
    } pages[] = {{2, p.ab.cmdELFfile92, p.ab.cmdCalcKeffModelAB, p.ab.cmdSaveKModelsAB,
                  w.form->findChild<QPushButton*>(QStringLiteral("Command12")), "_ab", "_ab_save"},
                 {1, p.inf.cmdReadELFInf, p.inf.cmdCalcKInfFilm, p.inf.cmdSaveK,
                  w.form->findChild<QPushButton*>(QStringLiteral("Command6")), "_inf", "_inf_save"},
                 {3, p.tf.cmdReadELFModelAB92, p.tf.cmdCalcKeffthinfilm, p.tf.cmdSavetf,
                  w.form->findChild<QPushButton*>(QStringLiteral("Command10")), "_tf", "_tf_save"}};
    for (const auto& page : pages) {
        w.form->option(page.option)->select();
        ReadModel(w, page.read, "free_electron_metal.elf");
        Press(w, page.calc);
        ExpectNoMessage(w);
        picture(page.suffix);
        // A second picture is taken after pressing the page's save button.
        page.save->click();
        picture(page.saveSuffix);
        page.back->click();
    }
}

// On the smallest screen the program is made for, the title and areas boxes
// of every calculation page lie where no curve is drawn (every pixel of the
// plot under them is background), and the next page hides them.
TEST(CalcPages, TheBoxesOnThePlotCoverNoCurveAndGoWithTheirPage) {
    // Needs its own 1024 × 768 offscreen screen; skipped when another screen is already in use in
    // this process.
    if (!UseOffscreenScreen(1024, 768)) GTEST_SKIP() << "another screen in this process";
    Model96World& w = World();
    Form1& f = *w.form;
    f.Dir1->setPath(QStringLiteral(KELVARA_SOURCE_DIR "/examples"));
    f.File1->setFileName(QStringLiteral("semiconductor_si_like.elf"));
    const struct {
        int option;
        const char *read, *calc, *back;
    } pages[] = {{4, "cmdELFfile96", "cmdCalcKeffModel96", "Command11"},
                 {2, "cmdELFfile92", "cmdCalcKeffModelAB", "Command12"},
                 {3, "cmdReadELFModelAB92", "cmdCalcKeffthinfilm", "Command10"},
                 {1, "cmdReadELFInf", "cmdCalcKInfFilm", "Command6"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.calc);
        f.option(page.option)->select();
        // Every page reads the same example set in File1.
        Click(&f, page.read);
        Click(&f, page.calc);
        ExpectNoMessage(w);
        EXPECT_FALSE(f.Text2->isHidden());
        const QImage& image = f.picPlot->image();
        for (const InfoBox* box : {f.Text2, f.txtAreas}) {
            if (box->isHidden()) continue;
            // Only the part of the box that lies on the plot image is scanned.
            const QRect under = box->geometry().intersected(image.rect());
            int drawn = 0;
            for (int y = under.top(); y <= under.bottom(); ++y)
                for (int x = under.left(); x <= under.right(); ++x) drawn += image.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_EQ(drawn, 0) << box->objectName().toStdString();
        }
        Click(&f, page.back);
    }
    // Option 6 is a page without these boxes, so selecting it must hide both.
    f.option(6)->select();
    EXPECT_TRUE(f.Text2->isHidden());
    EXPECT_TRUE(f.txtAreas->isHidden());
    Click(&f, "cmdCancelELF_0");
}
