#include "main/oscillator_table.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>
#include <initializer_list>

#include "platform/errors.h"
#include "platform/numbers.h"
#include "shared/page_controls.h"
#include "state/module1.h"
#include "widgets/controls.h"
#include "widgets/guard.h"

namespace kelvara {

namespace {

const char* const kUnusableProperty = "kelvaraUnusable";

bool Marked(const QLineEdit* box) { return box->property(kUnusableProperty).toBool(); }

// A box whose value cannot be used: tinted, with the reason in its tool tip.
// A usable box loses the tint.
void MarkBox(QLineEdit* box, const QString& problem) {
    if (problem.isEmpty()) {
        if (Marked(box)) {
            box->setPalette(QPalette());
            box->setProperty(kUnusableProperty, false);
            OscillatorTable::FitToolTip(box);
        }
        return;
    }
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(255, 205, 205));
    box->setPalette(palette);
    box->setProperty(kUnusableProperty, true);
    box->setToolTip(problem);
}

// A value of the model: the shortest text that reads back as the value itself,
// so that a table left as it was filled holds the model it shows. It shows
// from its first digit.
void ShowNumber(QLineEdit* box, float value) {
    box->setText(QString::fromStdString(RoundTripText(value)));
    box->setCursorPosition(0);
    OscillatorTable::FitToolTip(box);
}

// Puts a box's cursor back to its start when the box loses the focus (not to
// a menu or pop-up of its own, which gives the focus back).
class StartOnFocusOut : public QObject {
public:
    explicit StartOnFocusOut(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            Guarded([this] { box_->setCursorPosition(0); });
        return false;
    }

private:
    QLineEdit* box_;
};

} // namespace

bool OscillatorTable::Filling() { return Module1::FillingBoxes == True; }

void OscillatorTable::FitToolTip(QLineEdit* box) {
    if (Marked(box)) return;
    const bool fits = QFontMetrics(box->font()).horizontalAdvance(box->text()) + kBoxPadding <= box->width();
    box->setToolTip(fits ? QString() : box->text());
}

void OscillatorTable::FitToolTips() const {
    for (QLineEdit* box : {static_cast<QLineEdit*>(ac), static_cast<QLineEdit*>(bc), static_cast<QLineEdit*>(gap),
                           static_cast<QLineEdit*>(index)})
        FitToolTip(box);
    for (int i = 1; i <= kRows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        for (QLineEdit* box : {w0[r], a0[r], gamma[r], alfa[r]}) FitToolTip(box);
    }
}

void OscillatorTable::ShowStartOnFocusOut(QLineEdit* box) { new StartOnFocusOut(box); }

void OscillatorTable::Fill(const ModelView& m) {
    const QScopedValueRollback<int16_t> filling(Module1::FillingBoxes, True);
    for (int i = 1; i <= kRows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        for (QLineEdit* box : {w0[r], a0[r], gamma[r], alfa[r]}) box->setText(QString());
    }
    ShowNumber(ac, m.Core_ac);
    ShowNumber(bc, m.Core_bc);
    ShowNumber(gap, m.Egap);
    ShowNumber(index, m.RefIndex);
    ShowRows(m);
}

void OscillatorTable::FillRows(const ModelView& m) {
    const QScopedValueRollback<int16_t> filling(Module1::FillingBoxes, True);
    ShowRows(m);
}

void OscillatorTable::ShowRows(const ModelView& m) {
    for (int i = 1; i <= m.NumOsc && i <= kRows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        ShowNumber(w0[r], m.W0(i));
        ShowNumber(a0[r], m.A0(i));
        ShowNumber(gamma[r], m.Gamma(i));
        ShowNumber(alfa[r], m.Alfa(i));
    }
}

void OscillatorTable::FillA0(const ModelView& m) {
    const QScopedValueRollback<int16_t> filling(Module1::FillingBoxes, True);
    for (int i = 1; i <= m.NumOsc && i <= kRows; ++i) ShowNumber(a0[static_cast<std::size_t>(i)], m.A0(i));
}

bool OscillatorTable::NoOscillator() const { return w0[1]->text().trimmed().isEmpty(); }

QString OscillatorTable::Read(OscillatorModelValues& model) {
    QString first;
    // A box that is no number, or a value the model's rule refuses.
    const auto read = [&first](QLineEdit* box, float& value, ModelValue which) {
        QString problem;
        try {
            value = BoxSingle(box);
            const QString why = ModelValueProblem(which, value);
            if (!why.isEmpty())
                problem = BoxValueError(ErrorCode::Overflow, BoxCaption(box), box->text(), why).message();
        } catch (const BoxValueError& e) {
            problem = e.message();
        }
        MarkBox(box, problem);
        if (first.isEmpty()) first = problem;
    };
    read(ac, model.Core_ac, ModelValue::Core_ac);
    read(bc, model.Core_bc, ModelValue::Core_bc);
    read(gap, model.Egap, ModelValue::Egap);
    read(index, model.RefIndex, ModelValue::RefIndex);
    // The rows up to the first whose boxes are all empty. A row that holds a
    // value but no w0 cannot be used: its empty w0 box (while it is being
    // retyped, say) does not end the model there.
    const auto rowIsEmpty = [this](std::size_t r) {
        return w0[r]->text().isEmpty() && a0[r]->text().isEmpty() && gamma[r]->text().isEmpty() &&
               alfa[r]->text().isEmpty();
    };
    int taken = 0;
    for (int i = 1; i <= kRows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        if (taken == i - 1 && !rowIsEmpty(r)) {
            read(w0[r], model.W0(i), ModelValue::W0);
            read(a0[r], model.A0(i), ModelValue::A0);
            read(gamma[r], model.Gamma(i), ModelValue::Gamma);
            read(alfa[r], model.Alfa(i), ModelValue::Alfa);
            taken = i;
        } else {
            // From the first empty row on: not part of the model.
            for (QLineEdit* box : {w0[r], a0[r], gamma[r], alfa[r]}) MarkBox(box, QString());
        }
    }
    model.NumOsc = static_cast<int16_t>(taken);
    problem_ = first;
    return first;
}

} // namespace kelvara
