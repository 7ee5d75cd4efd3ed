#include "shared/oscillator_model.h"

#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/crlf.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/rounding.h"
#include "platform/textfile.h"
#include "shared/calc_driver.h"
#include "shared/window_surface.h"
#include "state/binder.h"
#include "state/module1.h"
#include "widgets/controls.h"
#include "widgets/services.h"

namespace kelvara {

namespace {

std::string LocalPath(const QString& path) { return path.toStdString(); }

// What went wrong, in plain words (a sentence of its own).
QString ErrorText(const RuntimeError& e) { return QString::fromStdString(PlainReason(e)); }

} // namespace

// ---- reading
// -----------------------------------------------------------------

namespace {

// A line of the file as a message quotes it: without the blanks around it,
// a long line cut short.
QString QuotedLine(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return QStringLiteral("\"\"");
    const auto last = line.find_last_not_of(" \t");
    QString text = QString::fromStdString(line.substr(first, last - first + 1));
    if (text.size() > 60) text = text.left(57) + QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Where a comma stands between two digits the file was most likely written
// with a decimal comma: the sentence that says so, else an empty text.
QString DecimalCommaHint(const std::string& line) {
    const DecimalComma comma = FindDecimalComma(line);
    if (comma.written.empty()) return QString();
    return QStringLiteral(" A comma stands between two digits (%1): the decimal point of a model file is '.' "
                          "(%2), a comma separates two numbers.")
        .arg(QString::fromStdString(comma.written), QString::fromStdString(comma.meant));
}

// A line whose numbers are separated both by blanks and by a comma between
// two digits ("10,5 50 1"): which numbers it holds cannot be told, as its
// commas are most likely decimal commas. The program writes no such line (it
// separates the numbers of a line either by blanks or by commas).
bool BlanksAndDecimalCommas(const std::string& line) {
    if (FindDecimalComma(line).written.empty()) return false;
    bool item = false;   // within an item or after one, no comma since
    bool blanks = false; // blanks after such an item
    for (const char c : line) {
        if (c == ' ' || c == '\t') {
            blanks = item;
        } else if (c == ',') {
            item = blanks = false;
        } else {
            if (blanks) return true;
            item = true;
        }
    }
    return false;
}

// One item of a line as a number (an empty item between two commas reads as
// 0, as list input reads it); why it is not one otherwise.
QString ReadNumber(const std::string& item, float& value) {
    try {
        value = item.empty() ? 0.0f : ToSingle(item);
        return QString();
    } catch (const RuntimeError& e) {
        const QString quoted = QLatin1Char('"') + QString::fromStdString(item) + QLatin1Char('"');
        if (e.code() == ErrorCode::Overflow) return quoted + QStringLiteral(" is too large for a model value");
        return quoted + QStringLiteral(" is not a number");
    }
}

const QString kParameterValues =
    QStringLiteral("the four numbers after \"@\" (ac, bc, energy gap and refractive index)");
const QString kOscillatorRow =
    QStringLiteral("each oscillator stands on a line of its own with four numbers (w0, A0, gamma and alpha)");

} // namespace

bool ReadModelFile(const QString& path, OscillatorModelValues& model, QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    // The last line of the four parameters that holds a comma between two
    // digits, and the parameters read from it. Written with a decimal comma,
    // such a line holds more numbers than meant: the parameters end early,
    // and a later line has a number too many or too few although its own
    // numbers are right.
    struct {
        int number = 0;
        std::string line;
        int first = 0, last = 0; // the parameters read from it, 0 to 3
    } commaLine;
    // A line that is not what its place in the file asks for: its number,
    // what it holds and what was wrong with it. When it has a number too many
    // or too few (`countWrong`) and holds no comma between two digits itself,
    // the parameter line that holds one is named as well.
    const auto refuse = [&](int number, const std::string& line, const QString& problem, bool countWrong) {
        QString hint = DecimalCommaHint(line);
        if (hint.isEmpty() && countWrong && commaLine.number > 0) {
            static const char* const kParameterNames[] = {"ac", "bc", "the energy gap", "the refractive index"};
            QString names;
            for (int k = commaLine.first; k <= commaLine.last; ++k) {
                if (k > commaLine.first) names += k == commaLine.last ? QStringLiteral(" and ") : QStringLiteral(", ");
                names += QLatin1String(kParameterNames[k]);
            }
            hint = QStringLiteral(" Line %1 holds %2, read as %3.")
                       .arg(commaLine.number)
                       .arg(QuotedLine(commaLine.line), names) +
                   DecimalCommaHint(commaLine.line);
        }
        return fail(QStringLiteral("Line %1 holds %2: %3.").arg(number).arg(QuotedLine(line), problem) + hint);
    };
    const QString mixedSeparators = QStringLiteral(
        "blanks and a comma between two digits both separate its numbers, so which numbers it holds cannot be told");
    std::string where = "open";
    try {
        TextFileReader in(LocalPath(path));

        // Comment lines up to the first item that begins with "@".
        where = "comments";
        for (;;) {
            if (in.eof()) return fail(QStringLiteral("The file has no line that begins with \"@\"."));
            const std::string item = in.inputItem();
            if (!item.empty() && item.front() == '@') break;
        }

        // The four parameters in any line split (the rest of the "@" line
        // first, when something follows the "@" item on it); the line that
        // holds the fourth ends with it.
        where = "lines";
        float parameter[4] = {};
        int count = 0;
        // Each line input takes one line: the lines are counted from here on.
        int number = in.lineNumber() - 1;
        while (count < 4) {
            if (in.eof()) return fail(QStringLiteral("The file ends before ") + kParameterValues + QStringLiteral("."));
            ++number;
            const std::string line = in.lineInput();
            if (BlanksAndDecimalCommas(line)) return refuse(number, line, mixedSeparators, false);
            const int first = count;
            for (const std::string& item : TextFileReader::numberItems(line)) {
                if (count == 4) {
                    return refuse(number, line,
                                  QLatin1Char('"') + QString::fromStdString(item) +
                                      QStringLiteral("\" is left over once ") + kParameterValues +
                                      QStringLiteral(" are read, but the oscillators start on a line of their own"),
                                  true);
                }
                const QString problem = ReadNumber(item, parameter[count]);
                if (!problem.isEmpty())
                    return refuse(number, line,
                                  problem + QStringLiteral(", but ") + kParameterValues + QStringLiteral(" stand here"),
                                  false);
                ++count;
            }
            if (count > first && !FindDecimalComma(line).written.empty()) {
                commaLine.number = number;
                commaLine.line = line;
                commaLine.first = first;
                commaLine.last = count - 1;
            }
        }
        model.Core_ac = parameter[0];
        model.Core_bc = parameter[1];
        model.Egap = parameter[2];
        model.RefIndex = parameter[3];

        // One line of four numbers per oscillator up to the end of the file;
        // blank lines are passed over.
        int i = 0;
        while (!in.eof()) {
            ++number;
            const std::string line = in.lineInput();
            if (BlanksAndDecimalCommas(line)) return refuse(number, line, mixedSeparators, false);
            const std::vector<std::string> items = TextFileReader::numberItems(line);
            if (items.empty()) continue;
            float value[4] = {};
            for (std::size_t k = 0; k < items.size(); ++k) {
                float v = 0.0f;
                const QString problem = ReadNumber(items[k], v);
                if (!problem.isEmpty())
                    return refuse(number, line, problem + QStringLiteral(", but ") + kOscillatorRow, false);
                if (k < 4) value[k] = v;
            }
            if (items.size() != 4) {
                // Parameters that ended early leave the first oscillator line
                // the rest of theirs: fewer than four numbers.
                return refuse(number, line,
                              QStringLiteral("that is %1 %2, but ")
                                      .arg(items.size())
                                      .arg(items.size() == 1 ? QStringLiteral("number") : QStringLiteral("numbers")) +
                                  kOscillatorRow,
                              i == 0 && items.size() < 4);
            }
            ++i;
            if (i > OscillatorModelValues::kMaxOscillators) {
                return fail(QStringLiteral("The file holds more than %1 oscillator rows.")
                                .arg(OscillatorModelValues::kMaxOscillators));
            }
            model.W0(i) = value[0];
            model.A0(i) = value[1];
            model.Gamma(i) = value[2];
            model.Alfa(i) = value[3];
        }
        model.NumOsc = static_cast<int16_t>(i);
        return true;
    } catch (const RuntimeError& e) {
        if (where == "open") return fail(QStringLiteral("The file could not be opened. %1").arg(ErrorText(e)));
        if (where == "comments")
            return fail(QStringLiteral("The comment lines could not be read. %1").arg(ErrorText(e)));
        return fail(QStringLiteral("The numbers after \"@\" could not be read. %1").arg(ErrorText(e)));
    }
}

void StoreModel(const OscillatorModelValues& model, SingleArray& W0, SingleArray& A0, SingleArray& Gamma,
                SingleArray& Alfa, float& Egap, float& RefIndex, int16_t& NumOsc, float& Core_ac, float& Core_bc) {
    for (int i = 1; i <= model.NumOsc; ++i) {
        W0(i) = model.W0(i);
        A0(i) = model.A0(i);
        Gamma(i) = model.Gamma(i);
        Alfa(i) = model.Alfa(i);
    }
    Core_ac = model.Core_ac;
    Core_bc = model.Core_bc;
    Egap = model.Egap;
    RefIndex = model.RefIndex;
    NumOsc = model.NumOsc;
}

bool ReadELFData(const QString& path, SingleArray& W0, SingleArray& A0, SingleArray& Gamma, SingleArray& Alfa,
                 float& Egap, float& RefIndex, int16_t& NumOsc, float& Core_ac, float& Core_bc) {
    OscillatorModelValues model;
    QString error;
    if (!ReadModelFile(path, model, &error)) {
        services().messageBox(QStringLiteral("The ELF data file could not be read:") + kCrLf + path + kCrLf + kCrLf +
                              error + kCrLf + kCrLf + QStringLiteral("The oscillator model was not changed."));
        return false;
    }
    StoreModel(model, W0, A0, Gamma, Alfa, Egap, RefIndex, NumOsc, Core_ac, Core_bc);
    return true;
}

void SetModelInUse(const OscillatorModelValues& model, const Module1::ModelSourceRecord& source) {
    namespace M = Module1;
    StoreModel(model, M::W0, M::A0, M::Gamma, M::Alfa, M::Egap, M::RefIndex, M::NumOsc, M::Core_ac, M::Core_bc);
    // Nothing of an earlier, longer model stays behind its last row.
    for (int i = std::max<int>(model.NumOsc, 0) + 1; i <= OscillatorModelValues::kMaxOscillators; ++i)
        M::W0(i) = M::A0(i) = M::Gamma(i) = M::Alfa(i) = 0.0f;
    M::ModelSource = source;
    M::TableProblem.clear();
}

void SetTableProblem(const QString& problem) { Module1::TableProblem = problem; }

QString TableRefusalMessage() {
    if (Module1::TableProblem.isEmpty()) return {};
    return QStringLiteral("Nothing was calculated: the oscillator table holds a value the model cannot take.") +
           kCrLf + kCrLf + Module1::TableProblem + kCrLf + kCrLf +
           QStringLiteral("Correct it in the oscillator table (the page \"ELF data\" that \"Set Material Parameters\" "
                          "opens), or read a model file.");
}

bool ReadSelectedModel(const QString& folder, const QString& name) {
    if (name.isEmpty()) {
        services().messageBox(QStringLiteral("No model was read: a model file must be selected in the file list.") +
                              kCrLf + QStringLiteral("Click a model file in the list, then read again."));
        return false;
    }
    const QString path = JoinPath(folder, name);
    OscillatorModelValues model;
    if (!ReadELFData(path, model.W0, model.A0, model.Gamma, model.Alfa, model.Egap, model.RefIndex, model.NumOsc,
                     model.Core_ac, model.Core_bc))
        return false;
    SetModelInUse(model, {path, false, Module1::ModelSource.reads + 1});
    return true;
}

QString ModelSourceText() {
    const Module1::ModelSourceRecord& source = Module1::ModelSource;
    if (source.path.isEmpty())
        return Module1::NumOsc > 0 ? QStringLiteral("(none: typed in the oscillator table)") : QStringLiteral("(none)");
    const QString name = QFileInfo(source.path).fileName();
    return source.changedInTable ? name + QStringLiteral(", changed in the oscillator table") : name;
}

void ShowModelSource(QLineEdit* box) {
    box->setText(ModelSourceText());
    box->setCursorPosition(0);
    box->setToolTip(box->text());
}

// ---- the rule of a usable model
// ---------------------------------------------------------------

QString ModelValueProblem(ModelValue which, float value) {
    if (!std::isfinite(value)) return QStringLiteral("this is not a finite number.");
    switch (which) {
        case ModelValue::W0:
        case ModelValue::Gamma:
        case ModelValue::RefIndex:
            return value > 0.0f ? QString() : QStringLiteral("the value must be greater than 0.");
        case ModelValue::A0: return value >= 0.0f ? QString() : QStringLiteral("the value must be at least 0.");
        case ModelValue::Core_ac:
        case ModelValue::Core_bc:
        case ModelValue::Egap:
        case ModelValue::Alfa: break;
    }
    return QString();
}

QString UnusableModelMessage(const ModelView& m) {
    const auto unusable = [](const QString& name, float value, const QString& problem) {
        return QStringLiteral("The oscillator model cannot be used: ") + name + QStringLiteral(" is ") +
               QString::fromStdString(GeneralText(value)) + QStringLiteral(", but ") + problem + kCrLf +
               QStringLiteral("Correct it in the oscillator table of the page \"ELF data\", or in the model "
                              "file and read it again.");
    };
    const struct {
        const char* name;
        ModelValue which;
        float value;
    } parameters[] = {{"ac", ModelValue::Core_ac, m.Core_ac},
                      {"bc", ModelValue::Core_bc, m.Core_bc},
                      {"E_Gap", ModelValue::Egap, m.Egap},
                      {"Refr. index", ModelValue::RefIndex, m.RefIndex}};
    for (const auto& p : parameters) {
        const QString problem = ModelValueProblem(p.which, p.value);
        if (!problem.isEmpty()) return unusable(QString::fromLatin1(p.name), p.value, problem);
    }
    for (int i = 1; i <= m.NumOsc; ++i) {
        const struct {
            const char* column;
            ModelValue which;
            float value;
        } row[] = {{"w0", ModelValue::W0, m.W0(i)},
                   {"A0", ModelValue::A0, m.A0(i)},
                   {"gamma", ModelValue::Gamma, m.Gamma(i)},
                   {"alpha", ModelValue::Alfa, m.Alfa(i)}};
        for (const auto& c : row) {
            const QString problem = ModelValueProblem(c.which, c.value);
            if (!problem.isEmpty())
                return unusable(QStringLiteral("%1 in row %2").arg(QLatin1String(c.column)).arg(i), c.value, problem);
        }
    }
    return QString();
}

// ---- writing
// -----------------------------------------------------------------

ModelView ProgramModel() {
    namespace M = Module1;
    return ModelView{M::W0, M::A0, M::Gamma, M::Alfa, M::Egap, M::RefIndex, M::NumOsc, M::Core_ac, M::Core_bc};
}

ModelView ViewOf(const OscillatorModelValues& m) {
    return ModelView{m.W0, m.A0, m.Gamma, m.Alfa, m.Egap, m.RefIndex, m.NumOsc, m.Core_ac, m.Core_bc};
}

std::vector<float> ModelValues(const ModelView& m) {
    // The rows in one order whatever their order in the model: by w0, then
    // A0, gamma and alpha (a value that is no number after every other).
    using Row = std::array<float, 4>;
    std::vector<Row> rows;
    for (int i = 1; i <= m.NumOsc; ++i) rows.push_back({m.W0(i), m.A0(i), m.Gamma(i), m.Alfa(i)});
    const auto before = [](float a, float b) { return std::isnan(a) ? false : std::isnan(b) || a < b; };
    std::stable_sort(rows.begin(), rows.end(), [&before](const Row& a, const Row& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), before);
    });
    std::vector<float> values{static_cast<float>(m.NumOsc), m.Core_ac, m.Core_bc, m.Egap, m.RefIndex};
    for (const Row& row : rows) values.insert(values.end(), row.begin(), row.end());
    return values;
}

namespace {

// A model value as the file holds it: the shortest text that the reader gives
// back as the same float (for 1, 0.5 or 15.8 the general text every other file
// of the program writes).
std::string FileNumber(float value) { return RoundTripText(value); }

// The same in print form (the oscillator rows): a blank in place of the plus
// sign of a value that is not negative, the number, one trailing blank.
std::string PrintNumber(float value) {
    std::string text(value < 0.0f ? 0 : 1, ' ');
    text += FileNumber(value);
    text += ' ';
    return text;
}

} // namespace

void WriteELFDataFile(const QString& path, const ModelView& m) {
    TextFileWriter out(LocalPath(path));
    out.writeList({std::string("Data for oscillators that describe an ELF function")});
    out.writeList({std::string("data are in rows: one row for each oscillator")});
    out.writeList({std::string("comment lines up to first line with @ then data "
                               "in lines with the following meaning")});
    out.writeList({});
    out.writeList({std::string("Excitation parameters ac, bc to model core "
                               "excitations  (core-excitation term "
                               "of the dielectric model)")});
    out.writeList({std::string("Energy gap *eV(")});
    out.writeList({std::string("Refractive Index")});
    out.writeList({std::string("energy position (eV), intensity (eV^2),Dispersion for "
                               "q-dependence(=1 for free electron)")});
    out.writeList({});
    out.writeList({std::string("@")});
    // The numbers as list-write and print lines write them, each with as many
    // digits as reading it back to the same float takes.
    out.printText(FileNumber(m.Core_ac) + "," + FileNumber(m.Core_bc));
    out.printText(FileNumber(m.Egap));
    out.printText(FileNumber(m.RefIndex));
    for (int i = 1; i <= m.NumOsc; ++i)
        out.printLine({PrintNumber(m.W0(i)), PrintNumber(m.A0(i)), PrintNumber(m.Gamma(i)), PrintNumber(m.Alfa(i))});
    out.close();
}

// ---- the loss-function plot
// ----------------------------------------------------

int16_t LibraryPointCount(float Estep, float Emax) {
    if (Estep == 0.0f) raise(ErrorCode::DivisionByZero);
    return static_cast<int16_t>(TruncatedPointCount(Emax, Estep, 32767));
}

void PlotModelLossFunction(WindowSurface& window) {
    namespace M = Module1;
    // The callers refuse such a grid with its box named; the loss-function
    // arrays end at 1000.
    if (TooManyGridPoints(M::Emax, M::Estep))
        raise(
            ErrorCode::SubscriptOutOfRange,
            TooManyPointsMessage(QStringLiteral("E_Max"), QString::fromStdString(GeneralText(M::Emax))).toStdString());

    Module1::hollenbar(M::ELFbulk.element1(), M::ReInvEps.element1(), M::Eps1.element1(), M::Eps2.element1(),
                       M::ELFsurf.element1(), &M::Estep, &M::Emax, &M::Egap, M::W0.element1(), M::Gamma.element1(),
                       M::A0.element1(), M::Alfa.element1(), &M::NumOsc);

    // The curve holds exactly the points the library computed: its count is
    // the truncated quotient, which can be one less than the rounded one.
    const int16_t points = LibraryPointCount(M::Estep, M::Emax);
    for (int i = 1; i <= points; ++i) M::PlotBuf(i + 3) = M::ELFbulk(i);
    // The library's first value is the loss w = Estep: the curve's first energy.
    M::PlotBuf(1) = points;
    M::PlotBuf(2) = M::Estep;
    M::PlotBuf(3) = M::Estep;

    window.ClearPlot();
    // Values at the edge of the float range (a width of 1E-30 on a grid point
    // at w0) can overflow the loss function: no such curve is drawn.
    for (int i = 1; i <= points; ++i) {
        if (!std::isfinite(M::ELFbulk(i))) {
            const float loss = static_cast<float>(i) * M::Estep;
            raise(ErrorCode::Overflow,
                  "The loss function of this model is not a finite number at " + GeneralText(loss) +
                      " eV, so it is not plotted. Check the widths (gamma) and intensities (A0) of the "
                      "oscillators near that loss.");
        }
    }
    window.Plot(M::PlotBuf, 0);
}

// ---- the read buttons of the calculation pages
// ---------------------------------

bool ReadELFForPage(WindowSurface& window, TextBox* fileNameBox, QWidget* frameToHide) {
    // After a read the window shows the loss function of the model read, or
    // nothing when no model was read or the one read cannot be drawn: never
    // a curve, title or areas of an earlier run.
    window.areasBox().setText(QString());
    window.areasBox().hide();
    const auto showNothing = [&window] {
        window.ClearPlot();
        window.titleBox().setText(QString());
        window.titleBox().hide();
    };
    if (!ReadSelectedModel(window.browserFolder(), window.browserFileName())) {
        showNothing();
        return false;
    }
    if (fileNameBox) ShowModelSource(fileNameBox);
    if (frameToHide) frameToHide->hide();
    // A model that the dielectric function cannot use has no loss function
    // to draw. It stays in memory, so that the oscillator table shows it,
    // marked, for correction.
    if (const QString unusable = UnusableModelMessage(ProgramModel()); !unusable.isEmpty()) {
        showNothing();
        services().messageBox(unusable);
        return true;
    }
    try {
        window.PlotLossFunction();
    } catch (const RuntimeError&) {
        // The message is the guard's; no title of a curve that is not there.
        showNothing();
        throw;
    }
    window.titleBox().setText(QStringLiteral("ELF function:  Im(-1/epsilon)"));
    window.titleBox().show();
    return true;
}

} // namespace kelvara
