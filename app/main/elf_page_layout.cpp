// The "ELF data" page's widgets: built and connected to the page's handlers,
// and placed for the font and the room the start-up layout leaves.
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "main/elf_page.h"
#include "main/form1.h"
#include "shared/page_controls.h"
#include "widgets/controls.h"
#include "widgets/guard.h"
#include "widgets/twips.h"

namespace kelvara {

namespace {

TextBox* addBox(QWidget* parent, const QString& name, const QString& text, int x, int y, int width) {
    auto* box = MakeNamed<TextBox>(parent, name);
    box->setText(text);
    box->setCursorPosition(0);
    box->setGeometry(x, y, width, 20);
    return box;
}

QLabel* addLabel(QWidget* parent, const QString& text, int x, int y, int width, int height = 20) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, height);
    return label;
}

} // namespace

void ElfPage::build() {
    QWidget* page = form_.page(4);

    // File name, count.
    addLabel(page, QStringLiteral("File name"), 10, 22, 60)->setObjectName(QStringLiteral("lblELFFilename"));
    txtELFFilename = addBox(page, QStringLiteral("txtELFFilename"), QString(), 72, 22, 196);
    addLabel(page, QStringLiteral("Number of oscillators ="), 276, 22, 140)
        ->setObjectName(QStringLiteral("lblNELFdata"));
    txtNELFdata = addBox(page, QStringLiteral("txtNELFdata"), QString(), 420, 22, 50);

    // Buttons of the model file.
    auto* read = MakeButton(page, QStringLiteral("cmdReadELFdata"), QStringLiteral("Read"), 10, 52, 90);
    auto* save = MakeButton(page, QStringLiteral("cmdSaveELFdata"), QStringLiteral("Save"), 10, 82, 90);
    auto* sort = MakeButton(page, QStringLiteral("cmdSortOscillators"), QStringLiteral("Sort osc"), 10, 112, 90);

    // The table: one row per oscillator.
    const int x0 = 110;
    const int colW = 60;
    const char* const headers[4] = {"  w0", "  A0", "gamma", "alpha"};
    for (int c = 0; c < 4; ++c)
        headers_[static_cast<std::size_t>(c)] =
            addLabel(page, QString::fromLatin1(headers[c]), x0 + c * (colW + 2), 46, colW, 16);
    // The rows scroll below the column labels where the page is too low for
    // all of them (placed by layout()).
    rows_ = MakeNamed<QScrollArea>(page, QStringLiteral("scrollOscillators"));
    rows_->setFrameShape(QFrame::NoFrame);
    rows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows_->setGeometry(x0, 63, 4 * (colW + 2), kRows * 20);
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("tableOscillators"));
    table->resize(4 * (colW + 2), kRows * 20);
    rows_->setWidget(table);
    const char* const columns[4] = {"w0", "A0", "gamma", "alpha"};
    for (int i = 1; i <= kRows; ++i) {
        const int y = (i - 1) * 20;
        const auto idx = static_cast<std::size_t>(i);
        table_.w0[idx] = addBox(table, ArrayName(QStringLiteral("txtw0"), i), QString(), 0, y, colW);
        table_.a0[idx] = addBox(table, ArrayName(QStringLiteral("txtA0"), i), QString(), colW + 2, y, colW);
        table_.gamma[idx] = addBox(table, ArrayName(QStringLiteral("txtgamma"), i), QString(), 2 * (colW + 2), y, colW);
        table_.alfa[idx] = addBox(table, ArrayName(QStringLiteral("txtalfa"), i), QString(), 3 * (colW + 2), y, colW);
        const std::array<TextBox*, 4> row{txtw0(i), txtA0(i), txtgamma(i), txtalfa(i)};
        for (int c = 0; c < 4; ++c)
            SetBoxCaption(row[static_cast<std::size_t>(c)],
                          QStringLiteral("%1 in row %2").arg(QLatin1String(columns[c])).arg(i));
    }

    // Core excitations, gap, plot grid.
    frameCoreExcitations =
        MakeNamed<Frame>(page, QStringLiteral("frameCoreExcitations"), QStringLiteral("Core excitations"));
    frameCoreExcitations->setGeometry(364, 44, 116, 70);
    addLabel(frameCoreExcitations, QStringLiteral("ac"), 8, 20, 24)->setObjectName(QStringLiteral("lblCore_ac"));
    table_.ac = addBox(frameCoreExcitations, QStringLiteral("txt_Core_ac"), QStringLiteral("0.001"), 36, 20, 72);
    addLabel(frameCoreExcitations, QStringLiteral("bc"), 8, 44, 24)->setObjectName(QStringLiteral("lblCore_bc"));
    table_.bc = addBox(frameCoreExcitations, QStringLiteral("txt_Core_bc"), QStringLiteral("-2"), 36, 44, 72);

    addLabel(page, QStringLiteral("E_Gap="), 366, 120, 46)->setObjectName(QStringLiteral("lblE_Gap"));
    table_.gap = addBox(page, QStringLiteral("txtE_Gap"), QStringLiteral("0"), 414, 120, 60);

    framePlotELF = MakeNamed<Frame>(page, QStringLiteral("framePlotELF"), QStringLiteral("Plot ELF"));
    framePlotELF->setGeometry(364, 146, 116, 110);
    addLabel(framePlotELF, QStringLiteral("E_step="), 6, 20, 50)->setObjectName(QStringLiteral("lblE_step"));
    txtE_step = addBox(framePlotELF, QStringLiteral("txtE_step"), QStringLiteral("0.2"), 58, 20, 50);
    addLabel(framePlotELF, QStringLiteral("E_Max ="), 6, 46, 50)->setObjectName(QStringLiteral("lblE_max"));
    txtE_max = addBox(framePlotELF, QStringLiteral("txtE_max"), QStringLiteral("100"), 58, 46, 50);
    SetBoxCaption(table_.ac, QStringLiteral("ac"));
    SetBoxCaption(table_.bc, QStringLiteral("bc"));
    SetBoxCaption(table_.gap, QStringLiteral("E_Gap"));
    SetBoxCaption(txtE_step, QStringLiteral("E_step"));
    SetBoxCaption(txtE_max, QStringLiteral("E_Max"));
    auto* plot = MakeButton(framePlotELF, QStringLiteral("cmdPlotELF"), QStringLiteral("Plot ELF"), 6, 74, 102);

    // The sum rule (placed by layout()).
    frameCheckSumRules =
        MakeNamed<Frame>(page, QStringLiteral("frameCheckSumRules"), QStringLiteral("Check for KK-Sum Rule"));
    frameCheckSumRules->setAutoFillBackground(true);
    addLabel(frameCheckSumRules, QStringLiteral("Refr. index = "), 8, 22, 80)
        ->setObjectName(QStringLiteral("lblRef_Index"));
    table_.index = addBox(frameCheckSumRules, QStringLiteral("txtRef_Index"), QStringLiteral("999"), 88, 22, 60);
    addLabel(frameCheckSumRules, QStringLiteral("KK-sum ="), 8, 48, 80)->setObjectName(QStringLiteral("lblfsum"));
    SetBoxCaption(table_.index, QStringLiteral("Refr. index"));
    txtfsum = addBox(frameCheckSumRules, QStringLiteral("txtfsum"), QString(), 88, 48, 60);
    auto* typical = MakeButton(frameCheckSumRules, QStringLiteral("cmdTypicalRefrIndexValues"),
                               QStringLiteral("Typical Refr.Index values"), 154, 20, 140, 24);
    auto* what = MakeButton(frameCheckSumRules, QStringLiteral("cmdWhatIsKK_SumRule"),
                            QStringLiteral("What is KK - sum rule"), 154, 46, 140, 24);
    auto* rescale = MakeButton(frameCheckSumRules, QStringLiteral("cmdAutoRescaleInt"),
                               QStringLiteral("Auto Rescale Intensities A0 to fulfill KK-sum rule"), 8, 78, 286, 26);

    // Handlers.
    connectGuarded(read, &QPushButton::clicked, this, [this](bool) { cmdReadELFdata_Click(); });
    connectGuarded(save, &QPushButton::clicked, this, [this](bool) { cmdSaveELFdata_Click(); });
    connectGuarded(sort, &QPushButton::clicked, this, [this](bool) { cmdSortOscillators_Click(); });
    connectGuarded(plot, &QPushButton::clicked, this, [this](bool) { cmdPlotELF_Click(); });
    connectGuarded(typical, &QPushButton::clicked, this, [this](bool) { cmdTypicalRefrIndexValues_Click(); });
    connectGuarded(what, &QPushButton::clicked, this, [this](bool) { cmdWhatIsKK_SumRule_Click(); });
    connectGuarded(rescale, &QPushButton::clicked, this, [this](bool) { cmdAutoRescaleInt_Click(); });
    for (int i = 1; i <= kRows; ++i) {
        connectGuarded(txtw0(i), &QLineEdit::textChanged, this, [this, i](const QString&) { txtw0_Change(i); });
        connectGuarded(txtA0(i), &QLineEdit::textChanged, this, [this, i](const QString&) { txtA0_Change(i); });
        connectGuarded(txtgamma(i), &QLineEdit::textChanged, this, [this, i](const QString&) { txtgamma_Change(i); });
    }
    // alpha, ac and bc enter the model at once as well.
    for (int i = 1; i <= kRows; ++i)
        connectGuarded(txtalfa(i), &QLineEdit::textChanged, this,
                       [this, i](const QString&) { UpdateModelOnAlfaEdit(i); });
    for (TextBox* box : {table_.ac, table_.bc})
        connectGuarded(box, &QLineEdit::textChanged, this, [this](const QString&) { BoxChanged(); });
    // A box too narrow for what is typed shows it whole in its tool tip.
    std::vector<QLineEdit*> boxes{table_.ac, table_.bc, table_.gap, table_.index};
    for (int i = 1; i <= kRows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        boxes.insert(boxes.end(), {table_.w0[r], table_.a0[r], table_.gamma[r], table_.alfa[r]});
    }
    for (QLineEdit* box : boxes) {
        connect(box, &QLineEdit::textChanged, this, [box](const QString&) { OscillatorTable::FitToolTip(box); });
        // Left, it shows the start of a value too long for it.
        OscillatorTable::ShowStartOnFocusOut(box);
    }
    // A name the user types into "File name" is a name for the model in the
    // table; a name the program writes there (a read, a file picked in the
    // file list) is not.
    connect(txtELFFilename, &QLineEdit::textEdited, this, [this](const QString& text) { state_.NameTyped(text); });
    connectGuarded(table_.gap, &QLineEdit::textChanged, this, [this](const QString&) { txtE_Gap_Change(); });
    connectGuarded(table_.index, &QLineEdit::textChanged, this, [this](const QString&) { txtRef_Index_Change(); });
}

void ElfPage::ShowFirstRow() {
    QScrollBar* bar = rows_->verticalScrollBar();
    bar->setValue(bar->minimum());
}

namespace {
constexpr int kBoxPadding = OscillatorTable::kBoxPadding;

// The width a number box needs to show a number of seven significant digits
// whole, e.g. 0.9771528.
int NumberBoxWidth(const QFontMetrics& fm) { return fm.horizontalAdvance(QStringLiteral("0.0000000")) + kBoxPadding; }

int TextWidth(const QFontMetrics& fm, const QString& text) { return fm.horizontalAdvance(text); }

// A button's width for its caption at the normal font.
int ButtonWidth(const QFontMetrics& fm, const QString& caption) {
    int widest = 0;
    for (const QString& line : caption.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest + 16;
}

// The rescale button's caption on one, two or three lines.
const char* const kRescaleCaptions[3] = {"Auto Rescale Intensities A0 to fulfill KK-sum rule",
                                         "Auto Rescale Intensities A0\nto fulfill KK-sum rule",
                                         "Auto Rescale\nIntensities A0 to\nfulfill KK-sum rule"};
} // namespace

void ElfPage::layout() {
    QWidget* page = form_.page(4);
    const QFontMetrics fm(page->font());
    const int number = NumberBoxWidth(fm);
    const int row = std::max(20, fm.height() + 6);

    // File name and the number of oscillators.
    const auto place = [](QWidget* w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); };
    QLabel* nameLabel = page->findChild<QLabel*>(QStringLiteral("lblELFFilename"));
    const int nameLabelW = TextWidth(fm, nameLabel->text()) + 6;
    place(nameLabel, 8, 20, nameLabelW, row);
    const int nameW = TextWidth(fm, QStringLiteral("semiconductor_si_like.elf")) + kBoxPadding + 10;
    place(txtELFFilename, 8 + nameLabelW, 20, nameW, row);

    // The buttons of the model file: a column at the left, or a row after
    // the file name where the screen is too narrow for the column.
    int buttonW = 0;
    const char* buttons[4] = {"cmdReadELFdata", "cmdSaveELFdata", "cmdSortOscillators", "cmdCancelELF_0"};
    for (const char* name : buttons)
        if (auto* b = page->findChild<QPushButton*>(QString::fromLatin1(name)))
            buttonW = std::max(buttonW, ButtonWidth(fm, b->text()));

    // Column C: core excitations, gap, plot grid.
    const int labelW = std::max({TextWidth(fm, QStringLiteral("E_step=")), TextWidth(fm, QStringLiteral("E_Max =")),
                                 TextWidth(fm, QStringLiteral("E_Gap="))}) +
                       6;
    const int columnW = 8 + labelW + number + 8;

    // The sum-rule panel at its narrowest: the hint buttons in one column.
    auto* typical = frameCheckSumRules->findChild<QPushButton*>(QStringLiteral("cmdTypicalRefrIndexValues"));
    auto* what = frameCheckSumRules->findChild<QPushButton*>(QStringLiteral("cmdWhatIsKK_SumRule"));
    auto* rescale = frameCheckSumRules->findChild<QPushButton*>(QStringLiteral("cmdAutoRescaleInt"));
    const int hintW = std::max(ButtonWidth(fm, typical->text()), ButtonWidth(fm, what->text()));
    const int panelMin = std::max(hintW, ButtonWidth(fm, QString::fromLatin1(kRescaleCaptions[2]))) + 20;

    Frame* info = form_.frameinfo(4);
    const int infoLeft = (infoPlace_.isValid() ? infoPlace_ : info->geometry()).left();
    const int visibleRight = TwipsToPixelsX(ScreenWidthTwips()) - page->x() - 24;
    const int minCell = TextWidth(fm, QStringLiteral("0.00000")) + kBoxPadding; // six digits
    // Where the page has room, a cell shows every value the program writes
    // whole (e.g. -1.2345678E-05); where it has not, a box too narrow for its
    // text shows it in its tool tip (OscillatorTable::FitToolTip).
    const int wideCell = TextWidth(fm, QStringLiteral("-1.2345678E-05")) + kBoxPadding;
    // The rows that the page holds above its lower edge (less the room of
    // "Main menu" below the table); the width of the scroll bar beside the
    // rows when they do not all fit.
    const auto rowsShown = [&](int menuRoom) {
        return std::clamp((page->height() - 6 - 63 - menuRoom) / row, 3, kRows);
    };
    const int scrollBarW = rows_->verticalScrollBar()->sizeHint().width();
    const auto scrollBarFor = [&](int menuRoom) { return rowsShown(menuRoom) < kRows ? scrollBarW : 0; };
    // The scroll bar itself parts the rows from column C: it takes the most
    // of the gap there.
    const auto extraFor = [&](int menuRoom) { return std::max(0, scrollBarFor(menuRoom) - 4); };
    // Standard: buttons at the left, the table and column C left of the info frame.
    int x0 = 8 + buttonW + 6;
    int cell = std::min(wideCell, (infoLeft - 6 - columnW - 6 - x0 - extraFor(0)) / 4 - 2);
    const bool narrow = cell < minCell;
    QLabel* countLabel = page->findChild<QLabel*>(QStringLiteral("lblNELFdata"));
    if (!narrow) {
        for (int k = 0; k < 3; ++k)
            place(page->findChild<QPushButton*>(QString::fromLatin1(buttons[k])), 8, 50 + k * 30, buttonW, 26);
    } else {
        // Narrow: the buttons in the first row, the table from the left edge,
        // the info frame (while the page is shown) right of column C.
        int bx = txtELFFilename->geometry().right() + 8;
        for (int k = 0; k < 3; ++k) {
            auto* b = page->findChild<QPushButton*>(QString::fromLatin1(buttons[k]));
            if (!b) continue;
            const int bw = ButtonWidth(fm, b->text());
            place(b, bx, 18, bw, 26);
            bx += bw + 4;
        }
        x0 = 8;
        cell = std::clamp((visibleRight - panelMin - 6 - columnW - 6 - x0 - extraFor(32)) / 4 - 2, minCell,
                          std::max(minCell, wideCell));
    }
    const int tableWidth = 4 * (cell + 2);
    for (int c = 0; c < 4; ++c) place(headers_[static_cast<std::size_t>(c)], x0 + c * (cell + 2), 46, cell, 16);
    for (int i = 1; i <= kRows; ++i) {
        const int y = (i - 1) * row;
        place(txtw0(i), 0, y, cell, row);
        place(txtA0(i), cell + 2, y, cell, row);
        place(txtgamma(i), 2 * (cell + 2), y, cell, row);
        place(txtalfa(i), 3 * (cell + 2), y, cell, row);
    }
    rows_->widget()->resize(tableWidth, kRows * row);
    // "Main menu" stands below the table where the table starts at the left edge.
    const int menuRoom = narrow ? 32 : 0;
    const int shown = rowsShown(menuRoom);
    const int scrollBar = scrollBarFor(menuRoom);
    place(rows_, x0, 63, tableWidth + scrollBar, shown * row);
    const int tableRight = x0 + tableWidth + scrollBar;
    const int tableBottom = 63 + shown * row;
    const int cx = tableRight + 6 - (scrollBar > 0 ? 4 : 0);
    const int countW = TextWidth(fm, countLabel->text()) + 6;
    int columnTop = 44;
    if (!narrow) {
        const int countX = txtELFFilename->geometry().right() + 8;
        if (countX + countW + 40 <= infoLeft - 6) {
            place(countLabel, countX, 20, countW, row);
            place(txtNELFdata, countX + countW, 20, 40, row);
        } else {
            countLabel->setWordWrap(true);
            place(countLabel, 8, 142, buttonW, 2 * fm.height() + 4);
            place(txtNELFdata, 8, 142 + 2 * fm.height() + 6, std::min(buttonW, 48), row);
        }
        if (auto* menu = page->findChild<QPushButton*>(QStringLiteral("cmdCancelELF_0")))
            place(menu, 8, std::max(menu->y(), tableBottom - 26), buttonW, 26);
    } else {
        // The count heads column C (its label on two lines when it must);
        // "Main menu" below the table.
        const bool oneLine = countW + 44 <= columnW;
        countLabel->setWordWrap(!oneLine);
        const int countH = oneLine ? row : 2 * fm.height() + 2;
        place(countLabel, cx, 48, columnW - 44, countH);
        place(txtNELFdata, cx + columnW - 40, 48 + (countH - row) / 2, 40, row);
        columnTop = 48 + countH + 2;
        if (auto* menu = page->findChild<QPushButton*>(QStringLiteral("cmdCancelELF_0")))
            place(menu, 8, tableBottom + 4, buttonW, 26);
    }

    // Column C beside the table.
    place(frameCoreExcitations, cx, columnTop, columnW, 20 + 2 * (row + 4) + 4);
    const int boxX = 8 + labelW;
    place(frameCoreExcitations->findChild<QLabel*>(QStringLiteral("lblCore_ac")), 8, 20, labelW, row);
    place(table_.ac, boxX, 20, number, row);
    place(frameCoreExcitations->findChild<QLabel*>(QStringLiteral("lblCore_bc")), 8, 20 + row + 4, labelW, row);
    place(table_.bc, boxX, 20 + row + 4, number, row);
    const int gapY = frameCoreExcitations->geometry().bottom() + 6;
    place(page->findChild<QLabel*>(QStringLiteral("lblE_Gap")), cx + 2, gapY, labelW + 6, row);
    place(table_.gap, cx + boxX, gapY, number, row);
    const int plotY = gapY + row + 6;
    place(framePlotELF, cx, plotY, columnW, 20 + 2 * (row + 4) + 30);
    place(framePlotELF->findChild<QLabel*>(QStringLiteral("lblE_step")), 8, 20, labelW, row);
    place(txtE_step, boxX, 20, number, row);
    place(framePlotELF->findChild<QLabel*>(QStringLiteral("lblE_max")), 8, 20 + row + 4, labelW, row);
    place(txtE_max, boxX, 20 + row + 4, number, row);
    place(framePlotELF->findChild<QPushButton*>(QStringLiteral("cmdPlotELF")), 8, 20 + 2 * (row + 4), columnW - 16, 26);
    const int columnRight = cx + columnW;

    // The info frame keeps its place unless the controls reach into it; then,
    // while the page is shown, it stands right of column C and as wide as the
    // screen leaves (the start-up layout puts it back for every page).
    if (arrangeInfoFrame_) {
        if (!infoPlace_.isValid()) infoPlace_ = info->geometry();
        QRect r = infoPlace_;
        if (r.left() < columnRight + 6) {
            r.moveLeft(columnRight + 6);
            r.setWidth(std::max(std::min(infoPlace_.width(), visibleRight - r.left()), panelMin));
        }
        info->setGeometry(r);
        const double fw = r.width(), fh = r.height();
        if (r == infoPlace_) {
            form_.txtinfo(4)->setGeometry(static_cast<int>(0.02 * fw), static_cast<int>(0.055 * fh),
                                          static_cast<int>(0.44 * fw), static_cast<int>(0.33 * fh));
        } else {
            // Moved and narrower: the info box takes the frame's width.
            form_.txtinfo(4)->setGeometry(6, static_cast<int>(0.055 * fh) + 6, r.width() - 12,
                                          static_cast<int>(0.25 * fh));
        }
    }

    // The sum rule below the info box, inside the info frame's area.
    const QRect infoBox = form_.txtinfo(4)->geometry();
    const QRect frame = info->geometry();
    int x = frame.x() + 4;
    int y = frame.y() + infoBox.bottom() + 6;
    int w = frame.width() - 8;
    if (frame.width() < 60) {
        // Before the start-up layout: beside column C.
        x = columnRight + 6;
        y = 130;
        w = 302;
    }
    const int refrLabelW =
        std::max(TextWidth(fm, QStringLiteral("Refr. index = ")), TextWidth(fm, QStringLiteral("KK-sum ="))) + 6;
    // As wide as a sum needs, but never past the frame's right edge.
    const int sumBox =
        std::max(std::min(TextWidth(fm, QStringLiteral("0.00000000")) + kBoxPadding, w - 14 - refrLabelW),
                 TextWidth(fm, QStringLiteral("0.000")) + kBoxPadding);
    const int boxesRight = 8 + refrLabelW + sumBox;
    int h = 0;
    place(frameCheckSumRules->findChild<QLabel*>(QStringLiteral("lblRef_Index")), 8, 22, refrLabelW, row);
    place(table_.index, 8 + refrLabelW, 22, sumBox, row);
    place(frameCheckSumRules->findChild<QLabel*>(QStringLiteral("lblfsum")), 8, 22 + row + 6, refrLabelW, row);
    place(txtfsum, 8 + refrLabelW, 22 + row + 6, sumBox, row);
    const int belowBoxes = 22 + 2 * row + 10;
    if (boxesRight + 6 + hintW + 6 <= w) {
        // Hints beside the boxes, the rescale button below.
        place(typical, boxesRight + 6, 20, w - boxesRight - 12, 26);
        place(what, boxesRight + 6, 20 + row + 6, w - boxesRight - 12, 26);
        h = belowBoxes;
    } else {
        // Everything in one column.
        place(typical, 6, belowBoxes, w - 12, 26);
        place(what, 6, belowBoxes + 28, w - 12, 26);
        h = belowBoxes + 56;
    }
    int lines = 1;
    while (lines < 3 && ButtonWidth(fm, QString::fromLatin1(kRescaleCaptions[lines - 1])) > w - 12) ++lines;
    rescale->setText(QString::fromLatin1(kRescaleCaptions[lines - 1]));
    const int rescaleH = lines == 1 ? 26 : lines * fm.height() + 10;
    place(rescale, 6, h, w - 12, rescaleH);
    h += rescaleH + 6;
    if (arrangeInfoFrame_ && frame.width() >= 60) {
        // The panel ends inside the info frame: the frame reaches down as far
        // as the page leaves room; where that is not enough, the info box
        // (which scrolls) gives up the rest, down to two lines.
        const int frameBottom = frame.y() + frame.height();
        int over = y + h + 6 - frameBottom;
        const int grow = std::clamp(page->height() - 4 - frameBottom, 0, std::max(over, 0));
        info->resize(frame.width(), frame.height() + grow);
        over -= grow;
        if (over > 0) {
            QWidget* text = form_.txtinfo(4);
            const int shrink = std::min(over, std::max(0, text->height() - (2 * fm.height() + 8)));
            text->resize(text->width(), text->height() - shrink);
            y -= shrink;
        }
    }
    frameCheckSumRules->setGeometry(x, y, w, h);
    for (QWidget* wdg : std::initializer_list<QWidget*>{frameCoreExcitations, framePlotELF, frameCheckSumRules})
        wdg->raise();
    table_.FitToolTips();
}

} // namespace kelvara
