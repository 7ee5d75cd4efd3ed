/*
 * Drives the main form through its option buttons, main-menu buttons, cancel buttons and keys in
 * an offscreen program, and checks which pages, frames and windows end up visible. Every test
 * starts the program through the fixture and works on the Form1 it returns. The photoemission
 * window from Forms::formXPS() and the Shell() share state with that form, so a test goes back to
 * Form1 before it chooses the next option. Messages the program would show are recorded in
 * p.services->messages, which the tests expect to be empty or to hold one given text. Counters
 * connected to plotCleared, ymaxModeSwitchedOff and Text1Changed show how often the form reported
 * those events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "photoemission/formxps.h"
#include "program_fixture.h"
#include "shared/program_shell.h"

using namespace kelvara;

namespace {
// The page each option shows.
struct Choice {
    // Index passed to f.option(); option numbers differ from page numbers, so option 2 shows page
    // 0 and option 1 shows page 1.
    int option;
    // Index passed to page(), frameinfo(), txtinfo() and Form1::InfoText.
    int page;
    // Object name of the page's button that returns to the option menu Frame4.
    const char* mainMenu;
};
// Option 5 is left out because it opens the photoemission window instead of a page;
// PhotoemissionOptionHidesTheMainForm covers it.
const Choice kChoices[5] = {
    {2, 0, "Command12"}, {1, 1, "Command6"}, {3, 2, "Command10"}, {4, 3, "Command11"}, {6, 4, "cmdCancelELF_0"},
};

// Checks all Form1::kPages pages, so a page left visible by an earlier choice also fails; the
// option menu must be gone and the chosen page's info frame shown.
void expectOnlyPage(Form1& f, int shown) {
    for (int i = 0; i < Form1::kPages; ++i) EXPECT_EQ(f.page(i)->isVisible(), i == shown) << "page " << i;
    EXPECT_FALSE(f.Frame4->isVisible());
    EXPECT_TRUE(f.frameinfo(shown)->isVisible());
}

// EXPECT_NE records a missing name as a failure but does not stop the test, so the caller then
// gets nullptr.
QPushButton* button(Form1& f, const char* name) {
    auto* b = f.findChild<QPushButton*>(name);
    EXPECT_NE(b, nullptr) << name;
    return b;
}
} // namespace

TEST(Navigation, EachOptionShowsItsPageAndMainMenuLetsItBeChosenAgain) {
    testsupport::UseOffscreenScreen(1280, 1024);
    auto p = testsupport::StartProgram();
    Form1& f = *p.form;
    for (const Choice& c : kChoices) {
        SCOPED_TRACE(c.page);
        // The second round repeats the click after the main-menu button has cleared the option, so
        // a choice that works only once fails here.
        for (int round = 0; round < 2; ++round) {
            // Overwriting the info box first shows that the click itself writes InfoText(page),
            // rather than a text left over from setup.
            f.txtinfo(c.page)->setText("stale text");
            f.option(c.option)->click();
            expectOnlyPage(f, c.page);
            EXPECT_EQ(f.txtinfo(c.page)->text(), Form1::InfoText(c.page));
            EXPECT_TRUE(f.option(c.option)->value());
            EXPECT_TRUE(f.Line6->isVisible());
            EXPECT_TRUE(f.Frame1->isHidden());
            button(f, c.mainMenu)->click();
            EXPECT_FALSE(f.page(c.page)->isVisible());
            EXPECT_TRUE(f.Frame4->isVisible());
            EXPECT_FALSE(f.option(c.option)->value()); // cleared: the same option works again
        }
    }
    // None of the ten rounds may have posted a message.
    EXPECT_TRUE(p.services->messages.isEmpty());

    // The info texts: line breaks as CR LF, blank lines where the pages have them.
    EXPECT_TRUE(Form1::InfoText(0).startsWith("The effective cross sectrion is calculated according to the theory in"));
    EXPECT_TRUE(Form1::InfoText(2).contains("\r\n\r\nThe start energy is Ep and the energy loss T.\r\nThe film thickness "
                                            "is t.\r\n\r\nAll units are in \u00C5 and eV."));
    EXPECT_TRUE(Form1::InfoText(3).startsWith("The effective cross sections are calculated according to eqs.(21-25) in"));
    EXPECT_TRUE(Form1::InfoText(4).endsWith("dispersion (a).\r\nAll units are in eV and \u00C5"));
    EXPECT_TRUE(Form1::InfoText(1).endsWith("\r\n\r\nThe start energy is Ep and the energy loss T. All units are in "
                                            "\u00C5 and eV."));
}

TEST(Navigation, LeavingPagesTreatsThePlotTitleAndAreasAsEachPageDoes) {
    testsupport::UseOffscreenScreen(1280, 1024);
    auto p = testsupport::StartProgram();
    Form1& f = *p.form;
    // prepare restores a non-empty, shown title and shown areas before each leave, so every page
    // is left from the same state.
    const auto prepare = [&] {
        f.Text2->setText("title");
        f.Text2->show();
        f.txtAreas->show();
    };
    // Page 3: title hidden (text kept), areas hidden, Line6 hidden.
    f.option(4)->click();
    prepare();
    // Shown by hand to check that Command11 also hides page 3's save frame.
    f.frameSave(3)->show();
    button(f, "Command11")->click();
    EXPECT_TRUE(f.Text2->isHidden());
    EXPECT_EQ(f.Text2->text(), "title");
    EXPECT_TRUE(f.txtAreas->isHidden());
    EXPECT_TRUE(f.Line6->isHidden());
    EXPECT_TRUE(f.frameSave(3)->isHidden());
    // Pages 0 and 2: title emptied (an empty title box does not show), areas hidden.
    for (auto [opt, cmd, save] : {std::tuple{2, "Command12", 0}, std::tuple{3, "Command10", 2}}) {
        f.option(opt)->click();
        prepare();
        f.frameSave(save)->show();
        button(f, cmd)->click();
        EXPECT_EQ(f.Text2->text(), "");
        EXPECT_TRUE(f.Text2->isHidden());
        EXPECT_TRUE(f.txtAreas->isHidden());
        EXPECT_TRUE(f.frameSave(save)->isHidden());
    }
    // Pages 1 and 4 touch neither; the next page hides both.
    for (auto [opt, cmd] : {std::pair{1, "Command6"}, std::pair{6, "cmdCancelELF_0"}}) {
        f.option(opt)->click();
        prepare();
        button(f, cmd)->click();
        EXPECT_EQ(f.Text2->text(), "title");
        EXPECT_FALSE(f.Text2->isHidden());
        EXPECT_FALSE(f.txtAreas->isHidden());
        f.option(4)->click();
        EXPECT_TRUE(f.Text2->isHidden());
        EXPECT_TRUE(f.txtAreas->isHidden());
        button(f, "Command11")->click();
    }
}

TEST(Navigation, PhotoemissionOptionHidesTheMainForm) {
    testsupport::UseOffscreenScreen(1280, 1024);
    auto p = testsupport::StartProgram();
    Form1& f = *p.form;
    int cleared = 0;
    // Counts plotCleared to prove that choosing option 5 clears the plot exactly once.
    QObject::connect(&f, &Form1::plotCleared, [&] { ++cleared; });
    f.option(5)->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(Forms::formXPS().isVisible());
    EXPECT_EQ(cleared, 1);
    // The plot box stays unhidden although its form is hidden.
    EXPECT_FALSE(f.picPlot->isHidden());
    // The way back (the photoemission window's "Main Menu").
    Forms::formXPS().hide();
    f.show();
    f.option(5)->clear();
    EXPECT_TRUE(f.Frame4->isVisible());
    f.option(5)->click();
    EXPECT_FALSE(f.isVisible());
}

TEST(Navigation, EnterOnAFocusedButtonPressesItAsSpaceDoesInBothWindows) {
    testsupport::UseOffscreenScreen(1280, 1024);
    auto p = testsupport::StartProgram();
    Form1& f = *p.form;
    QWidget& xps = Forms::formXPS();
    // Every button of the program's windows takes Enter.
    for (QPushButton* b : Shell().frameWindow()->findChildren<QPushButton*>())
        EXPECT_TRUE(b->autoDefault()) << b->objectName().toStdString();
    const struct {
        int option; // chosen first: the page or window of the button
        const char* button;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* message; // what the press says (nullptr: nothing)
        // The widget that must be visible after the press: the option menu, the photoemission
        // window or Form1 itself.
        QWidget* shownAfter;
    } presses[] = {
        {2, "Command12", Qt::Key_Space, Qt::NoModifier, nullptr, f.Frame4},
        {2, "Command12", Qt::Key_Return, Qt::NoModifier, nullptr, f.Frame4},
        {1, "Command6", Qt::Key_Enter, Qt::KeypadModifier, nullptr, f.Frame4},
        {5, "cmdKv", Qt::Key_Space, Qt::NoModifier, "Nothing is shown: there is no result to show yet.", &xps},
        {5, "cmdKv", Qt::Key_Return, Qt::NoModifier, "Nothing is shown: there is no result to show yet.", &xps},
        {5, "cmdMainMenu", Qt::Key_Enter, Qt::KeypadModifier, nullptr, &f},
    };
    for (const auto& k : presses) {
        SCOPED_TRACE(k.button + std::string(" key ") + std::to_string(k.key));
        // Each press starts from Form1: a photoemission window left visible by the previous row is
        // closed first.
        if (!xps.isHidden()) Shell().ReturnToMainWindow();
        f.option(k.option)->click();
        // The buttons of option 5 live in the photoemission window, the others in Form1.
        auto* b = (k.option == 5 ? &xps : static_cast<QWidget*>(&f))->findChild<QPushButton*>(k.button);
        ASSERT_NE(b, nullptr);
        // Focus lands on b only while its window is active; the ASSERT on focusWidget stops a row
        // whose keys would go elsewhere.
        QApplication::setActiveWindow(b->window());
        b->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), b);
        int clicks = 0;
        const auto counter = QObject::connect(b, &QPushButton::clicked, [&] { ++clicks; });
        p.services->messages.clear();
        // Key_Enter with KeypadModifier is the keypad key and Key_Return is the main one; Space
        // clicks a QPushButton only on release, so both events are sent.
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
        // Disconnecting before the next row keeps this lambda from counting into a later row's
        // clicks.
        QObject::disconnect(counter);
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(k.shownAfter->isVisible());
        // With no result yet, cmdKv must post exactly one message that starts with k.message; the
        // other buttons must post nothing.
        if (k.message) {
            ASSERT_EQ(p.services->messages.size(), 1);
            EXPECT_TRUE(p.services->messages[0].text.startsWith(QString::fromUtf8(k.message)));
        } else {
            EXPECT_TRUE(p.services->messages.isEmpty());
        }
    }
}

TEST(Navigation, TheShellTakesThePhotoemissionWindowBackToTheMainForm) {
    testsupport::UseOffscreenScreen(1280, 1024);
    auto p = testsupport::StartProgram();
    Form1& f = *p.form;
    f.option(5)->click();
    ASSERT_TRUE(Forms::formXPS().isVisible());
    // picPlot is hidden first so that ShowMainWindowPlot is seen unhiding it while Form1 stays
    // hidden.
    f.picPlot->hide();
    Shell().ShowMainWindowPlot();
    EXPECT_FALSE(f.picPlot->isHidden());
    EXPECT_FALSE(f.isVisible());
    // ReturnToMainWindow does by itself what PhotoemissionOptionHidesTheMainForm does by hand: it
    // hides the window, shows Form1, unchecks option 5 and shows the menu.
    Shell().ReturnToMainWindow();
    EXPECT_FALSE(Forms::formXPS().isVisible());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.option(5)->isChecked());
    EXPECT_TRUE(f.Frame4->isVisible());
}

TEST(Navigation, EveryCancelAndExitHidesItsPanel) {
    testsupport::UseOffscreenScreen(1280, 1024);
    auto p = testsupport::StartProgram();
    Form1& f = *p.form;
    // Each close button and the panel it must hide; Command5 closes frameYmax.
    const struct {
        const char* button;
        QWidget* panel;
    } closers[] = {
        {"cmdCancel1", f.frameSave(3)}, {"Command8", f.frameSave(3)}, {"Command16", f.frameSave(0)},
        {"Command9", f.frameSave(1)},   {"Command14", f.frameSave(2)}, {"Command4", f.Frame3},
        {"Command5", f.frameYmax},
    };
    // Across all seven clicks, ymaxModeSwitchedOff must fire exactly once.
    int ymaxOff = 0;
    QObject::connect(&f, &Form1::ymaxModeSwitchedOff, [&] { ++ymaxOff; });
    for (const auto& c : closers) {
        // The panel is shown first, so its hidden state afterwards comes from the click.
        c.panel->show();
        button(f, c.button)->click();
        EXPECT_TRUE(c.panel->isHidden()) << c.button;
    }
    EXPECT_EQ(ymaxOff, 1);

    // The IMFP panel of page 3 is found by name.
    QWidget* imfp = f.findChild<QWidget*>("frameshowIMFP_0");
    // If no widget named frameshowIMFP_0 exists, one is made on page 3 so that
    // cmdCancelShowIMFP_Click has a panel to hide.
    if (!imfp) {
        imfp = new Frame("IMFP -eff", f.page(3));
        imfp->setObjectName("frameshowIMFP_0");
    }
    imfp->show();
    f.cmdCancelShowIMFP_Click();
    EXPECT_TRUE(imfp->isHidden());

    // Text1's change handler runs when code writes it.
    int changes = 0;
    QObject::connect(&f, &Form1::Text1Changed, [&] { ++changes; });
    // Setting the text from code must emit Text1Changed once, not only typing.
    f.Text1->setText("4");
    EXPECT_EQ(changes, 1);
}
