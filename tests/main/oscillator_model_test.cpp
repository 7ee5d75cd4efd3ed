// The model file (format, reading, writing), the loss-function plot and the
// read buttons of the calculation pages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>

#include "main/elf_page.h"
#include "main/model_edit_state.h"
#include "platform/errors.h"
#include "program_fixture.h"
#include "shared/calc_driver.h"
#include "shared/model_arithmetic.h"
#include "shared/oscillator_model.h"
#include "state/binder.h"
#include "write_text.h"

using namespace kelvara;

namespace {

using kelvara::testing::WriteText;

// Reads the whole file as UTF-8, requires a final CR LF and drops the empty piece that split
// leaves after it, so "a\r\nb\r\n" gives {"a", "b"}.
QStringList Lines(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(all.endsWith("\r\n"));
    QStringList lines = all.split("\r\n");
    lines.removeLast();
    return lines;
}

const char* const kHeader = "comment, with a comma\r\n\"quoted comment\"\r\n\r\n@\r\n";

// Loss function of one undispersed oscillator without a gap.
double Drude(double w, double w0, double a0, double g) {
    const double d = (w * w - w0 * w0) * (w * w - w0 * w0) + g * g * w * w;
    return a0 * g * w / d;
}

} // namespace

TEST(ModelFile, WrittenLineByLineAndReadBackToTheSameModel) {
    QTemporaryDir dir;
    const QString path = dir.filePath("model.elf");
    // The arrays take indices 0 to 20 and rows use 1 to 3.
    SingleArray W0(0, 20), A0(0, 20), G(0, 20), Al(0, 20);
    const float w[3] = {10.5f, 20.0f, 0.3f}, a[3] = {50.25f, 200.0f, 1e-3f}, g[3] = {2.0f, 7.125f, 0.05f},
                al[3] = {1.0f, 0.05f, -0.5f};
    for (int i = 1; i <= 3; ++i) {
        W0(i) = w[i - 1];
        A0(i) = a[i - 1];
        G(i) = g[i - 1];
        Al(i) = al[i - 1];
    }
    // The ModelView values follow the lines written below: gap 3.3, refractive index 1.7, 3 rows,
    // ac 0.001, bc -2.
    WriteELFDataFile(path, ModelView{W0, A0, G, Al, 3.3f, 1.7f, 3, 0.001f, -2.0f});

    const QStringList lines = Lines(path);
    // Sixteen lines: nine quoted or blank header lines, the quoted "@", three parameter lines and
    // three rows.
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], "\"Data for oscillators that describe an ELF function\"");
    EXPECT_EQ(lines[1], "\"data are in rows: one row for each oscillator\"");
    EXPECT_EQ(lines[2], "\"comment lines up to first line with @ then data in lines with the following meaning\"");
    EXPECT_EQ(lines[3], "");
    EXPECT_TRUE(lines[4].startsWith("\"Excitation parameters ac, bc to model core excitations  ("));
    EXPECT_TRUE(lines[4].endsWith(")\""));
    EXPECT_EQ(lines[5], "\"Energy gap *eV(\"");
    EXPECT_EQ(lines[6], "\"Refractive Index\"");
    EXPECT_EQ(lines[7], "\"energy position (eV), intensity (eV^2),Dispersion for q-dependence(=1 for free electron)\"");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "\"@\"");
    // ac and bc share one line with a comma; the gap and the refractive index each stand on a line
    // of their own.
    EXPECT_EQ(lines[10], "0.001,-2");
    EXPECT_EQ(lines[11], "3.3");
    EXPECT_EQ(lines[12], "1.7");
    // Rows 1 and 3 are compared number by number only, while row 2 pins the exact padding of the
    // columns.
    EXPECT_EQ(lines[13].split(' ', Qt::SkipEmptyParts), (QStringList{"10.5", "50.25", "2", "1"}));
    EXPECT_EQ(lines[14], " 20" + QString(12, ' ') + "200" + QString(11, ' ') + "7.125" + QString(9, ' ') + "0.05 ");
    EXPECT_EQ(lines[15].split(' ', Qt::SkipEmptyParts), (QStringList{"0.3", "0.001", "0.05", "-0.5"}));

    OscillatorModelValues m;
    QString error;
    // Every value read back equals the written float, so for these values the text keeps enough
    // digits.
    ASSERT_TRUE(ReadModelFile(path, m, &error)) << error.toStdString();
    EXPECT_EQ(m.NumOsc, 3);
    EXPECT_EQ(m.Core_ac, 0.001f);
    EXPECT_EQ(m.Core_bc, -2.0f);
    EXPECT_EQ(m.Egap, 3.3f);
    EXPECT_EQ(m.RefIndex, 1.7f);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(m.W0(i), W0(i));
        EXPECT_EQ(m.A0(i), A0(i));
        EXPECT_EQ(m.Gamma(i), G(i));
        EXPECT_EQ(m.Alfa(i), Al(i));
    }
}

// Each WriteText overwrites the same file, and one model and error are reused across all cases.
TEST(ModelFile, ReaderAcceptsAnyLineSplitAndTrailingBlankLinesButRefusesBrokenFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("m.elf");
    OscillatorModelValues m;
    QString error;

    // Parameters split over lines as the reader allows, no rows, LF endings.
    WriteText(path, "only comments\n@\n0.5\n-1\n2\n1.5\n");
    ASSERT_TRUE(ReadModelFile(path, m, &error));
    EXPECT_EQ(m.NumOsc, 0);
    EXPECT_EQ(m.Core_bc, -1.0f);
    EXPECT_EQ(m.RefIndex, 1.5f);

    // Blank lines after the last row (as a text editor leaves them) are no rows.
    WriteText(path, QString(kHeader) + "0,0\r\n0\r\n999\r\n 10  50  1  1\r\n\r\n   \r\n\r\n");
    ASSERT_TRUE(ReadModelFile(path, m, &error)) << error.toStdString();
    EXPECT_EQ(m.NumOsc, 1);
    EXPECT_EQ(m.A0(1), 50.0f);

    // Twenty rows fit; a 21st does not.
    QString rows;
    // Rows " i 1 1 1" for i = 1 to 20, so W0(20) is 20.
    for (int i = 1; i <= 20; ++i) rows += QString(" %1 1 1 1\r\n").arg(i);
    WriteText(path, QString(kHeader) + "0,0\r\n0\r\n999\r\n" + rows);
    ASSERT_TRUE(ReadModelFile(path, m, &error));
    EXPECT_EQ(m.NumOsc, 20);
    EXPECT_EQ(m.W0(20), 20.0f);
    // A 21st row makes the whole read fail with an error naming the limit of 20.
    WriteText(path, QString(kHeader) + "0,0\r\n0\r\n999\r\n" + rows + " 21 1 1 1\r\n");
    EXPECT_FALSE(ReadModelFile(path, m, &error));
    EXPECT_TRUE(error.contains("more than 20")) << error.toStdString();

    // Files as other programs leave them: a byte-order mark, CR LF, tabs,
    // Windows-1252 comments, numbers such as 1.5E+01, 15. and .5, all four
    // parameters on one line or after "@" on its line, blank lines.
    struct Good {
        QByteArray bytes;
        int rows;
        float w0, gamma, lastA0;
    };
    const Good good[] = {
        {"\xEF\xBB\xBF"
         "Caf\xE9 model, 5 \xB5m\r\n@\r\n0.001,-2\r\n0\r\n999\r\n1.5E+01\t225\t.5\t1\r\n\r\n"
         "22 40. 8 1\r\n\r\n \t\r\n",
         2, 15.0f, 0.5f, 40.0f},
        {"@,0.001,-2\n0\n999\n 10 50 1 1\n", 1, 10.0f, 1.0f, 50.0f},
        // An item that begins with "@" after a comma ends the comments.
        {"data follow, @ here\n0.001,-2\n0\n999\n 10 50 1 1\n", 1, 10.0f, 1.0f, 50.0f},
        {"@\n0.001,-2,0,999\n 10,50,1,1\n", 1, 10.0f, 1.0f, 50.0f},
        {"@\n0.001, -2, 0, 999\n 10, 50, 1, 1\n", 1, 10.0f, 1.0f, 50.0f},
    };
    // The bytes go through QFile::write as given, so the byte-order mark and the non-UTF-8 comment
    // bytes reach the reader unchanged.
    for (const Good& g : good) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(g.bytes);
        file.close();
        ASSERT_TRUE(ReadModelFile(path, m, &error)) << error.toStdString();
        EXPECT_EQ(m.NumOsc, g.rows);
        EXPECT_EQ(m.Core_ac, 0.001f);
        EXPECT_EQ(m.RefIndex, 999.0f);
        EXPECT_EQ(m.W0(1), g.w0);
        EXPECT_EQ(m.Gamma(1), g.gamma);
        EXPECT_EQ(m.A0(g.rows), g.lastA0);
    }

    // reason is a piece that the error text must contain.
    struct Bad {
        const char* text;
        const char* reason;
    };
    const Bad bad[] = {
        {"no separator line\r\n0,0\r\n", "no line"},
        // Written with decimal commas: the index line leaves a number over.
        {"@\r\n0.001,-2\r\n0\r\n12,5\r\n15,2 225 1,5 1\r\n22 40,5 8 1\r\n",
         "Line 4 holds \"12,5\": \"5\" is left over once the four numbers after \"@\" (ac, bc, energy gap "
         "and refractive index) are read, but the oscillators start on a line of their own. A comma stands between two "
         "digits (12,5): the decimal point of a model file is '.' (12.5), a comma separates two numbers."},
        // Blanks and commas between digits both separate the numbers.
        {"@\r\n0,0\r\n0\r\n999\r\n15,2 225 1,5 1\r\n",
         "Line 5 holds \"15,2 225 1,5 1\": blanks and a comma between two digits both separate its numbers, so which "
         "numbers it holds cannot be told. A comma stands between two digits (15,2): the decimal point"},
        {"@\r\n0.001,-2\r\n0\r\n999\r\n10,5 50 1\r\n",
         "Line 5 holds \"10,5 50 1\": blanks and a comma between two digits both separate its numbers, so which "
         "numbers it holds cannot be told. A comma stands between two digits (10,5)"},
        // A decimal comma in an earlier line ends the parameters early: the
        // line after them is refused, the earlier line named.
        {"@\r\n0,001,-2\r\n9\r\n1.5\r\n 11 7.26 2 0.05\r\n",
         "Line 4 holds \"1.5\": that is 1 number, but each oscillator stands on a line of its own with four numbers "
         "(w0, A0, gamma and alpha). Line 2 holds \"0,001,-2\", read as ac, bc and the energy gap. A comma stands "
         "between two digits (0,001): the decimal point of a model file is '.' (0.001), a comma separates two "
         "numbers."},
        {"@\r\n0.001,-2\r\n9,5\r\n1.5\r\n 11 7.26 2 0.05\r\n",
         "Line 4 holds \"1.5\": that is 1 number, but each oscillator stands on a line of its own with four numbers "
         "(w0, A0, gamma and alpha). Line 3 holds \"9,5\", read as the energy gap and the refractive index. A comma "
         "stands between two digits (9,5): the decimal point of a model file is '.' (9.5)"},
        {"@\r\n0,001,-2\r\n9 1.5\r\n", "Line 3 holds \"9 1.5\": \"1.5\" is left over once the four numbers after "
                                       "\"@\" (ac, bc, energy gap and refractive index) are read, but the "
                                       "oscillators start on a line of their own. Line 2 holds \"0,001,-2\", read "
                                       "as ac, bc and the energy gap. A comma stands between two digits (0,001)"},
        // The program's own "0,0" is named only where the parameters may
        // have ended early.
        {"@\r\n0,0\r\n0\r\n999\r\n 10 50 1 1\r\n\r\n 10 50 1\r\n", "Line 7 holds \"10 50 1\": that is 3 numbers"},
        {"@\r\n0,0\r\n0\r\n999\r\n 10 50 1 1 7\r\n", "Line 5 holds \"10 50 1 1 7\": that is 5 numbers"},
        {"@\r\n0,0\r\n0\r\n999\r\n 10 abc 1 1\r\n", "Line 5 holds \"10 abc 1 1\": \"abc\" is not a number"},
        {"@\r\n0,x\r\n0\r\n999\r\n", "Line 2 holds \"0,x\": \"x\" is not a number, but the four numbers after"},
        {"@\r\n0,0\r\n", "ends before the four numbers after"},
    };
    // Each bad file must fail with its reason in the error; the error is cleared first so text
    // from the previous case cannot match.
    for (const Bad& b : bad) {
        WriteText(path, b.text);
        error.clear();
        EXPECT_FALSE(ReadModelFile(path, m, &error)) << b.text;
        EXPECT_TRUE(error.contains(b.reason)) << error.toStdString();
        // The decimal-point hint must appear exactly when the expected reason speaks of a comma
        // between two digits.
        EXPECT_EQ(error.contains("decimal point"), QString(b.reason).contains("A comma stands")) << error.toStdString();
        // What is wrong in plain words, not the error's short name.
        for (const ErrorCode code : {ErrorCode::TypeMismatch, ErrorCode::InputPastEnd, ErrorCode::Overflow})
            EXPECT_FALSE(error.contains(QString::fromStdString(RuntimeError::defaultMessage(code))))
                << error.toStdString();
    }
    // A file that does not exist fails with "could not be opened".
    EXPECT_FALSE(ReadModelFile(dir.filePath("missing.elf"), m, &error));
    EXPECT_TRUE(error.contains("could not be opened"));
}

// ReadELFData is tested through its own arguments with a recording services object installed, so
// both its outputs and its message can be checked.
TEST(ModelFile, FailedReadLeavesTheVariablesAndTellsTheUser) {
    testsupport::UseOffscreenScreen(1280, 1024);
    auto rec = std::make_unique<RecordingServices>();
    RecordingServices* services = rec.get();
    setServices(std::move(rec));
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.elf");
    // Row 1 reads, but row 2 holds "x", so the read fails only after the parameters and one row
    // were parsed.
    WriteText(path, "@\r\n7,8\r\n9\r\n10\r\n 1 2 3 4\r\n 5 6 x 8\r\n");

    // Every output gets a known value first, to show that a failed read writes none of them.
    SingleArray W0(0, 20), A0(0, 20), G(0, 20), Al(0, 20);
    W0(1) = 11.0f;
    A0(1) = 22.0f;
    float egap = 1.0f, n = 2.0f, ac = 3.0f, bc = 4.0f;
    int16_t num = 1;
    EXPECT_FALSE(ReadELFData(path, W0, A0, G, Al, egap, n, num, ac, bc));
    EXPECT_EQ(W0(1), 11.0f);
    EXPECT_EQ(A0(1), 22.0f);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(egap, 1.0f);
    EXPECT_EQ(n, 2.0f);
    EXPECT_EQ(ac, 3.0f);
    EXPECT_EQ(bc, 4.0f);
    // ReadELFData reports the failure itself, as exactly one message that names the file.
    ASSERT_EQ(services->messages.size(), 1);
    EXPECT_TRUE(services->messages[0].text.contains("could not be read"));
    EXPECT_TRUE(services->messages[0].text.contains(path));
    // The recorder is removed again so that later tests do not run with it.
    setServices(nullptr);
}

TEST(ModelFile, EveryExampleReadsAndFulfilsTheSumRule) {
    // KELVARA_SOURCE_DIR points at the source tree, so the example models kept in its examples
    // folder are checked; at least two must exist.
    const QDir examples(QStringLiteral(KELVARA_SOURCE_DIR "/examples"));
    const QStringList files = examples.entryList({"*.elf"}, QDir::Files);
    ASSERT_GE(files.size(), 2);
    bool metal = false, gapped = false;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        OscillatorModelValues m;
        QString error;
        ASSERT_TRUE(ReadModelFile(examples.filePath(name), m, &error)) << error.toStdString();
        ASSERT_GE(m.NumOsc, 1);
        // Sum rule: 1/n² plus the sum of A0/w0² must be within 1e-3 of 1. For example, w0 15 with
        // A0 225 adds 1, and a refractive index of 999 adds about 1e-6.
        double sum = 1.0 / (double(m.RefIndex) * m.RefIndex);
        for (int i = 1; i <= m.NumOsc; ++i) {
            EXPECT_GT(m.W0(i), m.Egap);
            EXPECT_GT(m.Gamma(i), 0.0f);
            EXPECT_GT(m.A0(i), 0.0f);
            sum += double(m.A0(i)) / (double(m.W0(i)) * m.W0(i));
        }
        EXPECT_NEAR(sum, 1.0, 1e-3);
        // At least one file must be a single oscillator with no gap, and one must have several
        // oscillators and a gap.
        metal = metal || (m.NumOsc == 1 && m.Egap == 0.0f);
        gapped = gapped || (m.NumOsc > 1 && m.Egap > 0.0f);
    }
    EXPECT_TRUE(metal);
    EXPECT_TRUE(gapped);
}

TEST(LossFunctionPlot, CountsAndCurveHoldOnlyTheLibrarysPoints) {
    // With step 0.2 and maximum 100 the rounded count is 500 but the library count is 499; with
    // step 0.25 both are 400. 200.2/0.2 rounds to 1001, above the limit of 1000.
    EXPECT_EQ(RoundedPointCount(100.0f, 0.2f), 500);
    EXPECT_EQ(LibraryPointCount(0.2f, 100.0f), 499);
    EXPECT_EQ(RoundedPointCount(100.0f, 0.25f), 400);
    EXPECT_EQ(LibraryPointCount(0.25f, 100.0f), 400);
    EXPECT_EQ(RoundedPointCount(200.2f, 0.2f), 1001);
    EXPECT_TRUE(TooManyGridPoints(200.2f, 0.2f));
    // A negative maximum gives no library points, and a zero step throws RuntimeError.
    EXPECT_EQ(LibraryPointCount(0.2f, -5.0f), 0);
    EXPECT_THROW(RoundedPointCount(100.0f, 0.0f), RuntimeError);

    testsupport::UseOffscreenScreen(1280, 1024);
    auto p = testsupport::StartProgram();
    // The library is looked for in the build folder given by KELVARA_BIN_DIR.
    SetLibraryFolder(QStringLiteral(KELVARA_BIN_DIR));
    Form1& f = *p.form;
    using namespace Module1;
    // One oscillator in the shared Module1 arrays: w0 15, A0 225, gamma 0.6, alpha 0.
    NumOsc = 1;
    W0(1) = 15.0f;
    A0(1) = 225.0f;
    Gamma(1) = 0.6f;
    Alfa(1) = 0.0f;
    // Values an earlier, longer plot left behind.
    ELFbulk(500) = 123.0f;
    PlotBuf(503) = 456.0f;
    int cleared = 0;
    QObject context;
    QObject::connect(&f, &Form1::plotCleared, &context, [&] { ++cleared; });

    cmdPlotELF_Click(f); // the page's defaults: 0.2 and 100
    EXPECT_EQ(Estep, 0.2f);
    EXPECT_EQ(Emax, 100.0f);
    // PlotBuf(1) holds the point count, and point k sits at PlotBuf(k + 3), so point 1 (w = 0.2)
    // is PlotBuf(4).
    EXPECT_EQ(PlotBuf(1), 499.0f);
    EXPECT_EQ(PlotBuf(2), 0.2f); // the loss of the first value
    EXPECT_EQ(PlotBuf(3), 0.2f);
    // Point 75 lies at 75·0.2 = 15, the resonance, where the Drude value is 25.
    EXPECT_NEAR(PlotBuf(4), Drude(0.2, 15, 225, 0.6), 1e-4 * Drude(0.2, 15, 225, 0.6));
    EXPECT_NEAR(PlotBuf(75 + 3), Drude(15, 15, 225, 0.6), 1e-3 * Drude(15, 15, 225, 0.6)); // the peak
    EXPECT_EQ(ELFbulk(500),
              123.0f); // not computed by the library, not part of the curve
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(p.services->messages.isEmpty());

    // More than 1000 points: the message only.
    f.findChild<QLineEdit*>("txtE_max")->setText("200.2");
    ELFbulk(1) = -1.0f;
    cmdPlotELF_Click(f);
    ASSERT_EQ(p.services->messages.size(), 1);
    EXPECT_EQ(p.services->messages[0].text,
              "The box \"E_Max\" holds \"200.2\": max number of points is 1000; lower the maximum or raise the "
              "step.");
    EXPECT_EQ(ELFbulk(1), -1.0f);
    EXPECT_EQ(PlotBuf(1), 499.0f);
    EXPECT_EQ(cleared, 1);

    // A box that is not a number and a zero step are run-time errors of the plot.
    f.findChild<QLineEdit*>("txtE_max")->setText("abc");
    EXPECT_THROW(cmdPlotELF_Click(f), RuntimeError);
    f.findChild<QLineEdit*>("txtE_max")->setText("100");
    f.findChild<QLineEdit*>("txtE_step")->setText("0");
    EXPECT_THROW(cmdPlotELF_Click(f), RuntimeError);
    f.findChild<QLineEdit*>("txtE_step")->setText("0.2");
}

// Each read button is pressed on the form's chosen file, and the test checks the shared Module1
// model, the source path, the title and the untouched table.
TEST(PageReadButton, ReadsTheModelAndPlotsWithoutTouchingTheTable) {
    testsupport::UseOffscreenScreen(1280, 1024);
    auto p = testsupport::StartProgram();
    SetLibraryFolder(QStringLiteral(KELVARA_BIN_DIR));
    Form1& f = *p.form;
    QTemporaryDir dir;
    // two.elf holds ac 0.002, bc -3, gap 0, index 999 and two rows.
    WriteText(dir.filePath("two.elf"), QString(kHeader) + "0.002,-3\r\n0\r\n999\r\n 10 50 2 1\r\n 20 200 4 1\r\n");
    // Written with decimal commas.
    WriteText(dir.filePath("bad.elf"), QString(kHeader) + "0.001,-2\r\n0\r\n12,5\r\n15,2 225 1,5 1\r\n");
    // The file is chosen through the form's directory and file lists.
    f.Dir1->setPath(dir.path());
    f.File1->setFileName("two.elf");

    // A text box and a frame made on page 3 receive the file name and the hiding.
    auto* box = MakeNamed<TextBox>(f.page(3), "txtELFfileTest");
    auto* frame = new QWidget(f.page(3));
    // The first w0 box is emptied so that any fill of the table would show in it.
    f.findChild<QLineEdit*>("txtw0_1")->setText("");

    // A good read sets the shared model and its source path, writes the file name into box, sets
    // the plot title, hides frame and plots 499 points with the page defaults.
    ASSERT_TRUE(ReadELFForPage(f, box, frame));
    EXPECT_EQ(Module1::NumOsc, 2);
    EXPECT_EQ(Module1::W0(2), 20.0f);
    EXPECT_EQ(Module1::Core_bc, -3.0f);
    EXPECT_EQ(Module1::ModelSource.path, JoinPath(dir.path(), "two.elf"));
    EXPECT_EQ(box->text(), "two.elf");
    EXPECT_EQ(f.Text2->text(), "ELF function:  Im(-1/epsilon)");
    EXPECT_FALSE(f.Text2->isHidden());
    EXPECT_TRUE(frame->isHidden());
    EXPECT_EQ(Module1::PlotBuf(1), 499.0f);
    EXPECT_EQ(f.findChild<QLineEdit*>("txtw0_1")->text(),
              ""); // the table is not touched
    EXPECT_EQ(f.findChild<QLineEdit*>("txtNELFdata")->text(), "");
    // FillingBoxes must end False, so no table fill left it raised.
    EXPECT_EQ(Module1::FillingBoxes, False); // no fill of the table left the guard raised

    // A file that cannot be read: a message, the model and the path stay.
    f.File1->setFileName("bad.elf");
    box->setText("kept");
    // The failure must leave the model, the box text and the source path of two.elf in place.
    EXPECT_FALSE(ReadELFForPage(f, box, nullptr));
    ASSERT_EQ(p.services->messages.size(), 1);
    EXPECT_TRUE(p.services->messages[0].text.contains("Line 7 holds \"12,5\""))
        << p.services->messages[0].text.toStdString();
    EXPECT_TRUE(p.services->messages[0].text.contains("the decimal point of a model file is '.'"));
    EXPECT_EQ(Module1::NumOsc, 2);
    EXPECT_EQ(box->text(), "kept");
    EXPECT_EQ(Module1::ModelSource.path, JoinPath(dir.path(), "two.elf"));

    // The "Read ELF file" button of every calculation page: its own file-name
    // box, the title, the page's show frame hidden, the table untouched.
    struct Button {
        const char* button;
        const char* fileBox;
        const char* hidden; // nullptr: the page hides no frame
    };
    const Button buttons[] = {{"cmdELFfile92", "txtELFfileAB_0", "frameShowModelAB"},
                              {"cmdELFfile96", "txtELFfile96_3", "frameShowModel96"},
                              {"cmdReadELFInf", "txtELFfileInf", nullptr},
                              {"cmdReadELFModelAB92", "txtELFfilethinfilm", "framePlotthinfilm"}};
    WriteText(dir.filePath("one.elf"), QString(kHeader) + "0.004,-1\r\n0\r\n999\r\n 15 225 3 1\r\n");
    // one.elf is written after File1 was last filled, so the list is refreshed before the file is
    // chosen.
    f.File1->refresh();
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.button);
        // NumOsc is zeroed and the title cleared, so each click has to read the file and set the
        // title again.
        Module1::NumOsc = 0;
        f.Text2->setText(QString());
        QWidget* frame = b.hidden ? f.findChild<QWidget*>(b.hidden) : nullptr;
        if (b.hidden) {
            ASSERT_NE(frame, nullptr);
            frame->show();
        }
        f.File1->setFileName("one.elf");
        auto* button = f.findChild<QPushButton*>(b.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), "Read ELF file");
        button->click();
        EXPECT_EQ(Module1::NumOsc, 1);
        EXPECT_EQ(Module1::Core_ac, 0.004f);
        EXPECT_EQ(f.findChild<QLineEdit*>(b.fileBox)->text(), "one.elf");
        EXPECT_TRUE(f.findChild<QLineEdit*>(b.fileBox)->isReadOnly()); // it only shows the source
        EXPECT_EQ(Module1::ModelSource.path, JoinPath(dir.path(), "one.elf"));
        EXPECT_EQ(f.Text2->text(), "ELF function:  Im(-1/epsilon)");
        if (frame) {
            EXPECT_TRUE(frame->isHidden());
        }
        EXPECT_EQ(f.findChild<QLineEdit*>("txtw0_1")->text(), "");
    }
    // The button reads add no message; the only one is still the message about bad.elf.
    EXPECT_EQ(p.services->messages.size(), 1);
}

// The rule of a usable model names the first value it refuses by row,
// column and value; the text of the model's source follows the record.
TEST(ModelRule, FirstUnusableValueIsNamedAndTheSourceIsTold) {
    // Two usable rows; each case changes one value and puts it back after the message is built.
    SingleArray W0(0, 20), A0(0, 20), G(0, 20), Al(0, 20);
    W0(1) = W0(2) = 10.0f;
    A0(1) = A0(2) = G(1) = G(2) = Al(1) = Al(2) = 1.0f;
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float* value; // changed from a usable model
        float to;
        const char* named; // empty: usable
    } cases[] = {
        {nullptr, 0.0f, ""},
        {&A0(2), 0.0f, ""},
        {&Al(1), -3.0f, ""},
        {&A0(2), -1.0f, "A0 in row 2 is -1, but the value must be at least 0."},
        {&G(1), 0.0f, "gamma in row 1 is 0, but the value must be greater than 0."},
        {&W0(2), -10.0f, "w0 in row 2 is -10, but the value must be greater than 0."},
        {&Al(2), inf, "alpha in row 2 is "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        float kept = 0.0f;
        // std::exchange stores the new value and returns the old one for restoring.
        if (c.value) kept = std::exchange(*c.value, c.to);
        const QString message = UnusableModelMessage(ModelView{W0, A0, G, Al, 0.0f, 1.5f, 2, 0.001f, -2.0f});
        if (c.value) *c.value = kept;
        // Cases with an empty name expect no message: an A0 of 0 and a negative alpha are usable.
        if (*c.named == 0) {
            EXPECT_EQ(message, "");
            continue;
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("The oscillator model cannot be used: ") + c.named))
            << message.toStdString();
        EXPECT_TRUE(message.contains("\"ELF data\"")) << message.toStdString();
    }
    // A refractive index of 0 is refused and named as "Refr. index".
    EXPECT_TRUE(UnusableModelMessage(ModelView{W0, A0, G, Al, 0.0f, 0.0f, 2, 0.001f, -2.0f})
                    .startsWith("The oscillator model cannot be used: Refr. index is 0, but"));

    // A default source with one oscillator counts as typed in the table; a path with the changed
    // flag gives the file name plus the note; after Reset the text is "(none)".
    Module1::ModelSource = {};
    Module1::NumOsc = 1;
    EXPECT_EQ(ModelSourceText(), "(none: typed in the oscillator table)");
    Module1::ModelSource = {QStringLiteral("/data/m.elf"), true};
    EXPECT_EQ(ModelSourceText(), "m.elf, changed in the oscillator table");
    Module1::Reset();
    EXPECT_EQ(ModelSourceText(), "(none)");
}

namespace {
// Builds a model row by row: NumOsc counts the rows, each row gives w0, A0, gamma and alpha, ac
// and bc are 0.001 and -2, and the refractive index defaults to 999.
OscillatorModelValues Rows(std::initializer_list<std::array<float, 4>> rows, float refIndex = 999.0f) {
    OscillatorModelValues m;
    for (const auto& r : rows) {
        ++m.NumOsc;
        m.W0(m.NumOsc) = r[0];
        m.A0(m.NumOsc) = r[1];
        m.Gamma(m.NumOsc) = r[2];
        m.Alfa(m.NumOsc) = r[3];
    }
    m.RefIndex = refIndex;
    m.Core_ac = 0.001f;
    m.Core_bc = -2.0f;
    return m;
}
} // namespace

// The sum rule in 32-bit steps, the rescale's closed form (the index term is
// not scaled), a sort by w0 that keeps equal w0 in their order, and the
// same model in any row order.
TEST(ModelArithmetic, SumRuleRescaleSortAndSameModel) {
    float fsum = 0.0f;
    const OscillatorModelValues two = Rows({{10, 50, 1, 1}, {20, 200, 2, 0.5f}});
    // 50/10² + 200/20² = 0.5 + 0.5, plus 1/999² for the index term.
    ASSERT_TRUE(SumRule(ViewOf(two), fsum));
    EXPECT_EQ(fsum, (0.5f + 0.5f) + 1.0f / (999.0f * 999.0f));
    // fulfilled is true whenever the sum could be formed, even at 3.5 = 225/225 + 50/25 + 25/100 +
    // 1/2². A w0 of 0 or a refractive index of 0 makes it false and leaves the 0.5 of row 1.
    const struct {
        OscillatorModelValues model;
        bool fulfilled;
        float sum; // the (partial) sum left in fsum
    } sums[] = {{Rows({{15, 225, 3, 1}, {5, 50, 1, 0.5f}, {10, 25, 2, 0.1f}}, 2.0f), true, 3.5f},
                {Rows({{10, 50, 1, 1}, {0, 7, 2, 1}}), false, 0.5f},
                {Rows({{10, 50, 1, 1}}, 0.0f), false, 0.5f},
                {Rows({}), true, 1.0f / (999.0f * 999.0f)}};
    for (const auto& c : sums) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(SumRule(ViewOf(c.model), fsum), c.fulfilled);
        EXPECT_EQ(fsum, c.sum);
    }

    OscillatorModelValues three = Rows({{15, 225, 3, 1}, {5, 50, 1, 0.5f}, {10, 25, 2, 0.1f}}, 2.0f);
    // Rescaling by 3.5 divides A0 by it but leaves the 1/n² term of 0.25, so the new sum is (3.5 −
    // 0.25)/3.5 + 0.25 ≈ 1.179.
    RescaleIntensities(three, 3.5f);
    EXPECT_EQ(three.A0(2), 50.0f / 3.5f);
    ASSERT_TRUE(SumRule(ViewOf(three), fsum));
    EXPECT_NEAR(fsum, (3.5 - 0.25) / 3.5 + 0.25, 1e-6);

    // Three rows share w0 5; their A0 values 2, 4, 5 must keep that order after the sort, and
    // gamma and alpha move with their row.
    OscillatorModelValues sorted = Rows({{15, 1, 1, 1}, {5, 2, 2, 2}, {10, 3, 3, 3}, {5, 4, 4, 4}, {5, 5, 5, 5}});
    const OscillatorModelValues unsorted = sorted;
    SortByW0(sorted);
    const float w0[5] = {5, 5, 5, 10, 15}, a0[5] = {2, 4, 5, 3, 1};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(sorted.W0(i), w0[i - 1]) << i;
        EXPECT_EQ(sorted.A0(i), a0[i - 1]) << i; // equal w0 in their order
        EXPECT_EQ(sorted.Gamma(i), a0[i - 1]) << i;
        EXPECT_EQ(sorted.Alfa(i), a0[i - 1]) << i;
    }
    // SameModel ignores row order, but a changed alpha or bc makes the models differ.
    EXPECT_TRUE(SameModel(ViewOf(sorted), ViewOf(unsorted)));
    OscillatorModelValues changed = unsorted;
    changed.Alfa(3) = 0.5f;
    EXPECT_FALSE(SameModel(ViewOf(changed), ViewOf(unsorted)));
    changed = unsorted;
    changed.Core_bc = -1.0f;
    EXPECT_FALSE(SameModel(ViewOf(changed), ViewOf(unsorted)));
    // A copy holds every value of its model.
    const OscillatorModelValues copy = CopyOfModel(ViewOf(changed));
    EXPECT_TRUE(SameModel(ViewOf(copy), ViewOf(changed)));
    EXPECT_FALSE(SameModel(ViewOf(copy), ViewOf(unsorted)));
}

// The owner of the editing state: what the page shows when it is shown, the
// model's record, the refusal of calculations while the table cannot be used,
// and which file the page writes without asking.
TEST(ModelEditState, DecidesWhatThePageShowsAndWhichFileIsTheModels) {
    using Show = ModelEditState::Show;
    namespace M = Module1;
    // Reset empties the shared Module1 model, so the new state starts with nothing to show.
    M::Reset();
    ModelEditState state;
    EXPECT_EQ(state.WhenShown(), Show::Nothing); // no model yet
    // Acts as a read on another page: the model and its path become the one in use, not changed in
    // the table, with the read count one higher.
    const auto readElsewhere = [](const QString& path, const OscillatorModelValues& m) {
        SetModelInUse(m, {path, false, M::ModelSource.reads + 1});
    };
    const OscillatorModelValues a = Rows({{10, 50, 1, 1}, {20, 200, 2, 0.5f}});
    const OscillatorModelValues b = Rows({{15, 225, 3, 1}});
    const QString fileA = QStringLiteral("/data/a.elf"), fileB = QStringLiteral("/other/b.elf");
    const QString typed = QStringLiteral("/data/typed.elf");

    // Each step acts and then checks the Show, the changed flag, the own file and the refusal;
    // every step builds on the ones before, so their order matters.
    const struct {
        const char* step;
        std::function<void()> act;
        Show shown;
        bool changedInTable;
        QString ownFile; // the file the page writes without asking
        bool refused;    // calculations are refused
    } steps[] = {
        {"a read", [&] { readElsewhere(fileA, a); }, Show::Refill, false, QString(), false},
        {"the page fills its table", [&] { state.Adopt(); }, Show::Model, false, fileA, false},
        {"the table changes the model",
         [&] {
             // Gamma 1 of 3 differs from file a, so the source counts as changed in the table.
             OscillatorModelValues edited = a;
             edited.Gamma(1) = 3.0f;
             state.UseTableModel(edited);
         },
         Show::Model, true, fileA, false},
        {"a box that cannot be used", [&] { state.TableRead(QStringLiteral("gamma 1 is empty")); }, Show::Nothing,
         true, fileA, true},
        {"the same file read again elsewhere", [&] { readElsewhere(fileA, a); }, Show::Refill, false, fileA, false},
        {"filled", [&] { state.Adopt(); }, Show::Model, false, fileA, false},
        {"a box that cannot be used again", [&] { state.TableRead(QStringLiteral("w0 2 is 0")); }, Show::Nothing,
         false, fileA, true},
        {"corrected: the rows sorted in the table",
         [&] {
             // Sorting keeps the same model, so the source is not marked changed and the earlier
             // refusal ends.
             OscillatorModelValues sorted = a;
             SortByW0(sorted);
             state.UseTableModel(sorted);
         },
         Show::Model, false, fileA, false},
        {"another file read elsewhere", [&] { readElsewhere(fileB, b); }, Show::Refill, false, fileA, false},
        {"filled with it", [&] { state.Adopt(); }, Show::Model, false, fileB, false},
        {"the model changed elsewhere", [&] { M::A0(1) = 1.0f; }, Show::Refill, false, fileB, false},
        {"filled", [&] { state.Adopt(); }, Show::Model, false, fileB, false},
        {"saved under a typed name", [&] { state.Saved(typed); }, Show::Model, false, typed, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(state.WhenShown(), s.shown);
        EXPECT_EQ(M::ModelSource.changedInTable, s.changedInTable);
        // IsOwnFile of an empty path must be false; otherwise the named file must be the page's
        // own.
        EXPECT_EQ(state.IsOwnFile(s.ownFile), !s.ownFile.isEmpty());
        EXPECT_EQ(TableRefusalMessage().isEmpty(), !s.refused);
    }
    // Paths are compared after "." is resolved, so "/data/./typed.elf" matches the saved name,
    // while the earlier file a is no longer the page's own.
    EXPECT_TRUE(state.IsOwnFile(QStringLiteral("/data/./typed.elf")));
    EXPECT_FALSE(state.IsOwnFile(fileA));
    // Saving under the typed name also moved the shared source path to it.
    EXPECT_EQ(M::ModelSource.path, typed);
    // A typed name counts while the box holds exactly that text; a read ends it.
    EXPECT_FALSE(state.HoldsTypedName(QString()));
    state.NameTyped(QStringLiteral("mine.elf"));
    EXPECT_TRUE(state.HoldsTypedName(QStringLiteral("mine.elf")));
    EXPECT_FALSE(state.HoldsTypedName(QStringLiteral("other.elf")));
    // Adopting a read model drops the typed name.
    state.Adopt();
    EXPECT_FALSE(state.HoldsTypedName(QStringLiteral("mine.elf")));
    // Reset again so that later tests do not see this model.
    M::Reset();
}
