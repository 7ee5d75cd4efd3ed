/*
 * Builds the controls shared by the calculation pages and reads their numbers. MakeParameterFrame
 * and MakeModelFileControls create the named boxes. SetBoxCaption stores a caption on a box, and
 * that caption names the box in every BoxValueError. BoxSingle converts a box's text and turns
 * each conversion failure into such an error, and the range readers check its result. Each
 * successful read is also appended to the innermost living BoxReadLog. Those logs form a stack
 * through the file-wide activeLog pointer.
 */
#include "shared/page_controls.h"

#include <QEvent>

#include "shared/oscillator_model.h"
#include "widgets/guard.h"

#include "platform/errors.h"
#include "platform/numbers.h"

#include <limits>

namespace kelvara {

TextBox* MakeLabelBox(QWidget* parent, const QString& objectName, const QString& text, int x, int y, int w, int h) {
    auto* box = MakeNamed<TextBox>(parent, objectName, text);
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setGeometry(x, y, w, h);
    return box;
}

// Rows are laid out 29 pixels apart, starting at 22, in a frame 30 + 29·rows high. For example,
// three rows give tops 22, 51 and 80 and a frame height of 117. Value boxes are keyed by r.index,
// so a repeated index keeps only the last box in the map.
std::map<int, TextBox*> MakeParameterFrame(QWidget* parent, const QString& frameName, const QString& caption,
                                           const QString& labelArray, const QString& valueArray,
                                           std::initializer_list<ParameterRow> rows, int x, int y, Frame** frameOut) {
    constexpr int kRow = 29;
    auto* frame = MakeNamed<Frame>(parent, frameName, caption);
    frame->setGeometry(x, y, 160, 30 + static_cast<int>(rows.size()) * kRow);
    std::map<int, TextBox*> values;
    int row = 0;
    for (const ParameterRow& r : rows) {
        const int top = 22 + row * kRow;
        MakeLabelBox(frame, ArrayName(labelArray, r.index), QString::fromUtf8(r.label), 6, top, 62);
        auto* value = MakeNamed<TextBox>(frame, ArrayName(valueArray, r.index), QString::fromUtf8(r.defaultText));
        value->setGeometry(70, top, 82, 24);
        // The value box takes its row's label as its caption, so error messages name it by the
        // label text.
        SetBoxCaption(value, QString::fromUtf8(r.label));
        values[r.index] = value;
        ++row;
    }
    if (frameOut) *frameOut = frame;
    return values;
}

ModelFileControls MakeModelFileControls(WindowSurface& window, QWidget* page, const QString& boxName,
                                        const QString& buttonName, QWidget* frameToHide,
                                        const std::function<void()>& afterRead) {
    auto* box = MakeNamed<TextBox>(page, boxName);
    // Just below the page's caption: a save frame that opens over the page
    // (its top at 4 % of the screen height) leaves the box readable.
    box->setGeometry(176, 18, 200, 22);
    box->setReadOnly(true); // shows the model's source; nothing reads it
    auto* button = MakeButton(page, buttonName, QStringLiteral("Read ELF file"), 176, 54, 98);
    // The lambda holds the window by reference, so the window must outlive the button. afterRead
    // runs whatever ReadELFForPage returns.
    connectGuarded(button, &QPushButton::clicked, page, [&window, box, frameToHide, afterRead](bool) {
        ReadELFForPage(window, box, frameToHide);
        if (afterRead) afterRead();
    });
    ShowModelSourceWhenShown(page, box);
    return {box, button};
}

namespace {
// Writes the model's source into a box whenever the watched page is shown.
class ModelSourceOnShow : public QObject {
public:
    // Parenting the filter to the box deletes it together with the box. The filter watches the
    // page.
    ModelSourceOnShow(QWidget* page, QLineEdit* box) : QObject(box), page_(page), box_(box) {
        page->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the show event still reach the page. Any error from ShowModelSource
        // is caught by Guarded rather than escaping the event filter.
        if (watched == page_ && event->type() == QEvent::Show) Guarded([this] { ShowModelSource(box_); });
        return false;
    }

private:
    QWidget* page_;
    QLineEdit* box_;
};
} // namespace

// Nothing keeps the pointer, because the box, as QObject parent, owns and later deletes the
// filter.
void ShowModelSourceWhenShown(QWidget* page, QLineEdit* box) { new ModelSourceOnShow(page, box); }

namespace {
const char* const kCaptionProperty = "kelvaraCaption";
// Holds the innermost living BoxReadLog, or null when no log exists.
BoxReadLog* activeLog = nullptr;

QString Quoted(const QString& text) { return QStringLiteral("\"") + text + QStringLiteral("\""); }

// For example, box "Estep" holding "abc" with the problem "this is not a number." gives: The box
// "Estep" holds "abc": this is not a number.
QString BoxMessage(const QString& box, const QString& text, const QString& problem) {
    const QString holds =
        text.isEmpty() ? QStringLiteral(" is empty") : QStringLiteral(" holds ") + Quoted(ShortBoxText(text));
    return QStringLiteral("The box ") + Quoted(box) + holds + QStringLiteral(": ") + problem;
}

QString Bound(float value) { return QString::fromStdString(GeneralText(value)); }
} // namespace

QString ShortBoxText(const QString& text) {
    constexpr qsizetype kLength = 40;
    // For example, a 45-character text becomes its first 40 characters followed by "...".
    if (text.size() <= kLength) return text;
    return text.left(kLength) + QStringLiteral("...");
}

void SetBoxCaption(QLineEdit* box, const QString& caption) {
    // "Estep = " is known as "Estep".
    QString name = caption.trimmed();
    // The second trim is needed after the chop: "Estep = " trims to "Estep =", chops to "Estep "
    // and ends as "Estep".
    if (name.endsWith(QLatin1Char('='))) name.chop(1);
    box->setProperty(kCaptionProperty, name.trimmed());
}

QString BoxCaption(const QLineEdit* box) {
    const QString caption = box->property(kCaptionProperty).toString();
    // A box that never received a caption is named by its object name.
    return caption.isEmpty() ? box->objectName() : caption;
}

BoxValueError::BoxValueError(ErrorCode code, const QString& box, const QString& text, const QString& problem)
    : RuntimeError(code, BoxMessage(box, text, problem).toStdString()), box_(box), text_(text), problem_(problem) {}

QString BoxValueError::message() const { return QString::fromStdString(what()); }

float BoxSingle(const QLineEdit* box) {
    // A null box raises ObjectRequired before any text is read.
    if (!box) raise(ErrorCode::ObjectRequired);
    const QString text = box->text();
    float value = 0.0f;
    try {
        value = ToSingle(text.toStdString());
    } catch (const RuntimeError& e) {
        // Overflow is tested first, so a too-large number is reported as such even when other
        // checks would also match.
        if (e.code() == ErrorCode::Overflow)
            throw BoxValueError(ErrorCode::Overflow, BoxCaption(box), text, QStringLiteral("the number is too large."));
        if (text.isEmpty())
            throw BoxValueError(ErrorCode::TypeMismatch, BoxCaption(box), text, QStringLiteral("a number is needed."));
        // "1,5" was most likely typed with a decimal comma.
        const DecimalComma comma = FindDecimalComma(text.toStdString());
        QString problem = QStringLiteral("this is not a number.");
        // The comma hint is added only when FindDecimalComma found a comma between two digits.
        if (!comma.written.empty())
            problem += QStringLiteral(" A comma stands between two digits (%1): the decimal point is '.' (%2).")
                           .arg(QString::fromStdString(comma.written), QString::fromStdString(comma.meant));
        throw BoxValueError(ErrorCode::TypeMismatch, BoxCaption(box), text, problem);
    }
    // Only successful conversions are recorded, and only into the innermost log.
    BoxReadLog::Record({BoxCaption(box), text, value});
    return value;
}

float BoxSingleInRange(const QLineEdit* box, float low, float high, bool lowIncluded, bool highIncluded,
                       const QString& unit) {
    const float value = BoxSingle(box);
    // Because NaN fails both comparisons, a NaN value is always refused as out of range.
    const bool aboveLow = lowIncluded ? value >= low : value > low;
    const bool belowHigh = highIncluded ? value <= high : value < high;
    if (!(aboveLow && belowHigh))
        throw BoxValueError(ErrorCode::Overflow, BoxCaption(box), box->text(),
                            RangeProblem(low, high, lowIncluded, highIncluded, unit));
    return value;
}

QString RangeProblem(float low, float high, bool lowIncluded, bool highIncluded, const QString& unit) {
    const QString u = unit.isEmpty() ? QString() : QStringLiteral(" ") + unit;
    QString problem = QStringLiteral("the value must be ") +
                      (lowIncluded ? QStringLiteral("at least ") : QStringLiteral("greater than ")) + Bound(low) + u;
    // The upper bound is left out only when it is the largest float and included. So BoxPositive
    // names only its lower bound, while BoxAngle names both: 0 included, 90 not.
    if (!(high == std::numeric_limits<float>::max() && highIncluded))
        problem +=
            (highIncluded ? QStringLiteral(" and at most ") : QStringLiteral(" and less than ")) + Bound(high) + u;
    return problem + QStringLiteral(".");
}

float BoxPositive(const QLineEdit* box) {
    return BoxSingleInRange(box, 0.0f, std::numeric_limits<float>::max(), false, true);
}

float BoxLength(const QLineEdit* box) {
    return BoxSingleInRange(box, kShortestLength, std::numeric_limits<float>::max(), true, true,
                            QStringLiteral("\u00C5"));
}

float BoxAngle(const QLineEdit* box) {
    return BoxSingleInRange(box, 0.0f, 90.0f, true, false, QStringLiteral("degrees"));
}

// Each new log saves the active one and replaces it, and its destructor restores that one. Logs
// must therefore end in reverse order of creation, as scoped objects do.
BoxReadLog::BoxReadLog() : outer_(activeLog) { activeLog = this; }
BoxReadLog::~BoxReadLog() { activeLog = outer_; }

void BoxReadLog::Record(const BoxReading& reading) {
    // With no active log, the reading is dropped.
    if (activeLog) activeLog->readings_.push_back(reading);
}

const BoxReading* BoxReadLog::find(const QString& caption) const {
    // The first matching reading wins. The returned pointer stays valid only until the log records
    // another reading, since push_back may reallocate the vector.
    for (const BoxReading& r : readings_)
        if (r.box.compare(caption, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

} // namespace kelvara
