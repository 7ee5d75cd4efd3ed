/*
 * Builds the small controls the forms use on top of Qt widgets: named push buttons, control-array
 * object names, radio buttons that signal only on becoming selected, a read-only box that converts
 * line breaks, and the drive, folder and file lists of a file browser. Each browser list keeps its
 * own state: DriveListBox holds root paths as item data, DirListBox keeps the requested folder in
 * path_ and the listed one in listed_, and FileListBox keeps its folder in path_. Their refresh
 * methods block signals while they clear and refill, so rebuilding a list fires no change signals.
 * FitContainers walks a widget tree depth-first and grows containers to fit their children.
 */
#include "widgets/controls.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>

#include "platform/errors.h"

namespace kelvara {

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption, int x, int y, int w,
                        int h) {
    // MakeNamed passes the caption and then the parent to the QPushButton constructor.
    auto* b = MakeNamed<QPushButton>(parent, objectName, caption);
    b->setGeometry(x, y, w, h);
    // Enter (Return or the keypad's Enter) presses a focused button as Space
    // does: a button that is its own default clicks on Enter. (Only a dialog
    // makes its buttons so by itself.)
    b->setAutoDefault(true);
    return b;
}

// ArrayName("opt", 3) gives "opt_3"; Element() finds a control by exactly this name, so both sides
// build it here.
QString ArrayName(const QString& name, int index) { return name + QLatin1Char('_') + QString::number(index); }

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    // toggled fires on both checking and unchecking; only the true case emits chosen. A click on a
    // button that is already checked does not toggle, so it emits nothing.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) emit chosen();
    });
}

// On a button that is already checked this does not toggle, so chosen() is not emitted a second
// time.
void OptionButton::select() { setChecked(true); }

void OptionButton::clear() {
    if (!isChecked()) return;
    const bool exclusive = autoExclusive();
    // Qt keeps an auto-exclusive radio button from being unchecked directly, so exclusivity is
    // switched off for the moment and restored afterwards.
    setAutoExclusive(false);
    {
        // Keeps toggled(false) from reaching any other slot connected to this button.
        QSignalBlocker block(this);
        setChecked(false);
    }
    setAutoExclusive(exclusive);
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}
TextBox::TextBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

InfoBox::InfoBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void InfoBox::setText(const QString& text) {
    QString shown = text;
    // A CR left in the text would show as a stray character, so "a\r\nb" is shown as the two lines
    // a and b.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
}

QString InfoBox::text() const {
    QString t = toPlainText();
    // Every LF goes back to CR LF: setText("a\r\nb") then text() gives "a\r\nb", and text set with
    // bare LF also comes back with CR LF.
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

LineControl::LineControl(Qt::Orientation orientation, QWidget* parent) : QFrame(parent) {
    setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    setFrameShadow(QFrame::Plain);
}

// ---- drives -------------------------------------------------------------

QString DriveListBox::driveOf(const QString& path) {
    // The volume that holds path gives its root; a path on no valid volume falls back to the
    // system root.
    QStorageInfo info(path);
    if (info.isValid()) return info.rootPath();
    return QDir::rootPath();
}

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
    refresh();
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { emit driveChanged(); });
}

void DriveListBox::refresh() {
    // clear() and the refill move the current index several times; the blocker keeps driveChanged
    // silent through all of it.
    QSignalBlocker block(this);
    // Read before clear(), which removes the current item.
    const QString current = drive();
    clear();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid()) continue;
        const QString root = volume.rootPath();
        // Several mounts can report the same root; only the first is kept, so each root is listed
        // once.
        if (!roots.contains(root)) roots.append(root);
    }
    roots.sort();
    // The text uses native separators, while the data keeps Qt's form, which drive() returns and
    // findData matches.
    for (const QString& root : roots) addItem(QDir::toNativeSeparators(root), root);
    // On the first fill nothing is current yet, so the working folder's drive is chosen; later
    // refreshes keep the previous drive. A drive that is no longer mounted gives -1, and the first
    // item is taken.
    const int at = findData(current.isEmpty() ? driveOf(QDir::currentPath()) : current);
    setCurrentIndex(at >= 0 ? at : 0);
}

QString DriveListBox::drive() const { return currentData().toString(); }

void DriveListBox::setDrive(const QString& drive) {
    int at = findData(drive);
    // A drive that is not listed is appended, out of sorted order, until the next refresh rebuilds
    // the list.
    if (at < 0) {
        addItem(QDir::toNativeSeparators(drive), drive);
        at = count() - 1;
    }
    setCurrentIndex(at);
}

// ---- folders ------------------------------------------------------------

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
    setIconSize(QSize(16, 16));
    setPath(QDir::currentPath());
    // itemActivated covers both a double click and Enter.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { open(item); });
}

void DirListBox::setPath(const QString& path) {
    QDir dir(path);
    // Checked before anything changes, so a refused path leaves path_ and the list as they were.
    if (path.isEmpty() || !dir.exists() || !dir.isReadable())
        kelvara::raise(ErrorCode::PathNotFound, "Path not found: " + QDir::toNativeSeparators(path).toStdString());
    // Absolute and cleaned, so one folder written two ways compares equal and does not count as a
    // change.
    const QString clean = QDir::cleanPath(dir.absolutePath());
    const bool changed = clean != path_;
    path_ = clean;
    // Runs even for the same folder, so it picks up sub-folders made or removed since the last
    // listing.
    refresh();
    if (changed) {
        // Another folder starts at the top of the list, its own item in view
        // (once the list is on the screen with its size).
        executeDelayedItemsLayout();
        scrollToTop();
        if (QListWidgetItem* item = currentItem(); item && isVisible()) scrollToItem(item);
        // Emitted last, so a handler that reads path() or the items sees them settled.
        emit pathChanged();
    }
}

void DirListBox::refresh() {
    QSignalBlocker block(this);
    // A folder highlighted by a single click stays highlighted, and the list
    // stays where it was scrolled to, as long as the folder is the same.
    const bool same = listed_ == path_;
    // Items hold their absolute folder in UserRole, so the highlight is remembered by path rather
    // than by row, since rows shift when sub-folders appear or vanish.
    const QString highlighted = same && currentItem() ? currentItem()->data(Qt::UserRole).toString() : QString();
    const int scrolled = same ? verticalScrollBar()->value() : 0;
    listed_ = path_;
    clear();
    // Ancestors, from the root down to the current folder.
    QStringList chain;
    QDir walk(path_);
    // cdUp stops at the root. Each step is prepended, so /usr/share gives the chain /, /usr and
    // /usr/share, shown as "/", "  usr" and "    share".
    chain.prepend(walk.absolutePath());
    while (walk.cdUp()) chain.prepend(walk.absolutePath());
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& folder : chain) {
        // The root has no file name, so it is shown as its native path.
        const QString label = folder == QDir::rootPath() ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + label, this);
        item->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        item->setData(Qt::UserRole, folder);
        // Ends as the last item of the chain, which is the folder itself, the default current
        // item.
        current = item;
        ++depth;
    }
    // Folders only: the folder filter also passes a link to a device or a
    // pipe, which no one can open as a folder.
    const QFileInfoList subs =
        QDir(path_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subs) {
        if (!sub.isDir()) continue;
        // depth now equals the chain's length, so every sub-folder is indented one level below the
        // current folder.
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub.fileName(), this);
        item->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
        item->setData(Qt::UserRole, sub.absoluteFilePath());
    }
    // Stops at once when nothing was highlighted. A highlighted folder that has vanished leaves
    // the default, the folder itself.
    for (int i = 0; i < count() && !highlighted.isEmpty(); ++i)
        if (item(i)->data(Qt::UserRole).toString() == highlighted) current = item(i);
    if (current) setCurrentItem(current);
    // The scroll bar gets its range only after layout; before it, the saved value would be clamped
    // to the old range.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(scrolled);
}

void DirListBox::open(QListWidgetItem* item) {
    if (!item) return;
    setPath(item->data(Qt::UserRole).toString());
}

// ---- files --------------------------------------------------------------

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    setToolTip(QStringLiteral("Filelist. Click to select - Dbl click to edit file."));
    setPath(QDir::currentPath());
}

void FileListBox::setPath(const QString& path) {
    // No existence check here: a folder that cannot be listed shows an empty list.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (clean != path_) {
        // Another folder: nothing selected, the list from its top.
        path_ = clean;
        {
            // Clearing here empties the selection, so refresh finds no file name to keep.
            QSignalBlocker block(this);
            clear();
        }
        refresh();
        scrollToTop();
        return;
    }
    refresh();
}

void FileListBox::refresh() {
    const QString selected = fileName();
    const int scrolled = verticalScrollBar()->value();
    QSignalBlocker block(this);
    clear();
    const QStringList files = QDir(path_).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    addItems(files);
    // The selected file stays selected while it exists; the list stays where
    // it was scrolled to.
    if (!selected.isEmpty()) setFileName(selected);
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(scrolled);
}

QString FileListBox::fileName() const {
    const QListWidgetItem* item = currentItem();
    // A current item that is not selected counts as no file.
    return item && item->isSelected() ? item->text() : QString();
}

void FileListBox::setFileName(const QString& name) {
    const QList<QListWidgetItem*> found = findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) {
        // Both current and selected, since fileName() needs both.
        setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
}

// With no file selected this is the folder followed by one separator.
QString FileListBox::fullPath() const { return JoinPath(path_, fileName()); }

void FileListBox::keyPressEvent(QKeyEvent* event) {
    const QString before = fileName();
    QListWidget::keyPressEvent(event);
    // Keys that keep the selection or clear it fire nothing.
    if (!fileName().isEmpty() && fileName() != before) emit pickedByKey();
}

QString JoinPath(const QString& folder, const QString& name) {
    // For example, "/tmp" on Windows becomes "\tmp", and with "a.txt" the result is "\tmp\a.txt".
    // A folder that already ends in a separator, such as a root, gets none added.
    QString f = QDir::toNativeSeparators(folder);
    const QChar sep = QDir::separator();
    if (!f.endsWith(sep)) f += sep;
    return f + name;
}

namespace {
// A widget that only holds other controls: a frame or a plain widget.
bool IsContainer(const QWidget* w) {
    // The exact meta-object, so only a plain QWidget counts and not its subclasses, which every
    // control is.
    return qobject_cast<const QGroupBox*>(w) != nullptr || w->metaObject() == &QWidget::staticMetaObject;
}
} // namespace

QPoint FitContainers(QWidget* w, int margin) {
    QPoint reach(0, 0);
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        // Separate windows parented here are not laid out inside w.
        if (!c || c->isWindow()) continue;
        QPoint used = c->pos() + QPoint(c->width(), c->height());
        if (IsContainer(c)) {
            // (0,0) means the container holds no child widgets; it then keeps its size and counts
            // with its whole area.
            const QPoint inner = FitContainers(c, margin);
            if (inner != QPoint(0, 0)) {
                const QPoint needed = inner + QPoint(margin, margin);
                // For example, with margin 6, inner reach (200,150) and a 180x160 frame, the frame
                // becomes 206x160.
                c->resize(std::max(c->width(), needed.x()), std::max(c->height(), needed.y()));
                // What must stay visible is the controls, not the border.
                used = c->pos() + inner;
            }
        }
        reach.setX(std::max(reach.x(), used.x()));
        reach.setY(std::max(reach.y(), used.y()));
    }
    return reach;
}

} // namespace kelvara
