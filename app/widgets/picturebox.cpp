/*
 * Draws into the picture box's persistent image and shows it. Each drawing call maps user
 * coordinates to pixels, clips, and paints through withPainter, which reuses an open DrawSession's
 * painter or opens a short-lived one. paintEvent copies the image to the screen and then draws the
 * visible line controls from their user coordinates, so they follow the scale and never enter the
 * image. The image is resized by ensureImageSize only while no session painter is open. Mouse
 * events become button and shift masks plus user coordinates before they are emitted.
 */
#include "widgets/picturebox.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/errors.h"
#include "widgets/twips.h"

namespace kelvara {

namespace {

// Indexed by QBColor's colour number.
constexpr std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),     qRgb(0, 128, 0),     qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128),   qRgb(128, 128, 0),   qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),     qRgb(0, 255, 0),     qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255),   qRgb(255, 255, 0),   qRgb(255, 255, 255),
};

// The single button that caused a press or release; any other button gives 0.
int buttonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// All buttons held during a move, OR-ed together: left plus right gives 3.
int buttonsMask(Qt::MouseButtons buttons) {
    int mask = 0;
    if (buttons & Qt::LeftButton) mask |= 1;
    if (buttons & Qt::RightButton) mask |= 2;
    if (buttons & Qt::MiddleButton) mask |= 4;
    return mask;
}

// Ctrl with Alt gives 2 | 4 = 6.
int shiftMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= 1;
    if (modifiers & Qt::ControlModifier) mask |= 2;
    if (modifiers & Qt::AltModifier) mask |= 4;
    return mask;
}

// Clips the segment (x1,y1)-(x2,y2) to the rectangle [lo, hi] both ways
// (Cohen-Sutherland: each outside end moves onto the edge it crosses, the
// edge coordinate set exactly, so far-off ends keep the visible part exact).
// Returns false when nothing of it lies inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double loX, double loY, double hiX,
                 double hiY) {
    enum : int { Left = 1, Right = 2, Below = 4, Above = 8 };
    // One bit for each side the point lies beyond, at most one x bit and one y bit; 0 means
    // inside.
    const auto code = [&](double x, double y) {
        int c = 0;
        if (x < loX) c |= Left;
        else if (x > hiX) c |= Right;
        if (y < loY) c |= Below;
        else if (y > hiY) c |= Above;
        return c;
    };
    int c1 = code(x1, y1), c2 = code(x2, y2);
    // Each pass moves one end onto an edge. The guard bounds the loop if rounding keeps an end
    // just outside.
    for (int guard = 0; guard < 8; ++guard) {
        if ((c1 | c2) == 0) return true;
        // Both ends lie beyond the same side, so nothing can be inside.
        if ((c1 & c2) != 0) return false;
        const int out = c1 != 0 ? c1 : c2;
        double x = 0, y = 0;
        if (out & Above) {
            // The end above and the other end lie on opposite sides of y = hiY, so y2 - y1 is not
            // zero. For example, (0,0)-(10,20) against hiY = 10 gives x = 5.
            x = x1 + (x2 - x1) * ((hiY - y1) / (y2 - y1));
            y = hiY;
        } else if (out & Below) {
            x = x1 + (x2 - x1) * ((loY - y1) / (y2 - y1));
            y = loY;
        } else if (out & Right) {
            y = y1 + (y2 - y1) * ((hiX - x1) / (x2 - x1));
            x = hiX;
        } else {
            y = y1 + (y2 - y1) * ((loX - x1) / (x2 - x1));
            x = loX;
        }
        // Huge coordinates can overflow to inf or NaN; the segment is then dropped.
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        if (out == c1) {
            x1 = x;
            y1 = y;
            c1 = code(x1, y1);
        } else {
            x2 = x;
            y2 = y;
            c2 = code(x2, y2);
        }
    }
    return (c1 | c2) == 0;
}

bool finite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

} // namespace

QRgb QBColor(long long index) {
    if (index < 0 || index > 15) raise(ErrorCode::InvalidCall);
    return kPalette[static_cast<std::size_t>(index)];
}

QRgb RGB(int red, int green, int blue) {
    // For example, RGB(300, -5, 128) gives (255, 0, 128).
    return qRgb(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

// ---------------------------------------------------------------------------
// PictureLine

void PictureLine::setX1(double v) { x1_ = v; changed(); }
void PictureLine::setX2(double v) { x2_ = v; changed(); }

void PictureLine::setPosition(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    changed();
}

void PictureLine::setVisible(bool visible) {
    visible_ = visible;
    changed();
}

void PictureLine::setColor(QRgb color) {
    color_ = color;
    changed();
}

// Only schedules a repaint; the line is painted in paintEvent, so moving it leaves no trace in the
// image.
void PictureLine::changed() { box_->update(); }

// ---------------------------------------------------------------------------
// PictureBox

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // Lets mouseMove fire with no button held.
    setMouseTracking(true);
    // paintEvent fills its region from the image, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ensureImageSize();
}

PictureBox::~PictureBox() = default;

void PictureBox::ensureImageSize() {
    // At least 1x1, because a zero-sized image would be null.
    const QSize wanted(std::max(1, width()), std::max(1, height()));
    if (image_.size() == wanted) return;
    QImage next(wanted, QImage::Format_RGB32);
    next.fill(backColor_);
    // The old picture is kept at the top-left: a larger box adds background and a smaller one
    // crops.
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
}

// --- scale -----------------------------------------------------------------

void PictureBox::setScale(double x1, double y1, double x2, double y2) {
    // Equal corners would make toPixelX or toPixelY divide by zero.
    if (!finite(x1, y1, x2, y2) || x1 == x2 || y1 == y2) kelvara::raise(ErrorCode::InvalidCall);
    userScale_ = true;
    left_ = x1;
    top_ = y1;
    // Signs are kept: x2 < x1 gives a negative width, and x then grows leftwards.
    width_ = x2 - x1;
    height_ = y2 - y1;
    update();
}

double PictureBox::scaleLeft() const { return userScale_ ? left_ : 0.0; }
double PictureBox::scaleTop() const { return userScale_ ? top_ : 0.0; }
double PictureBox::scaleWidth() const {
    // With no user scale, one user unit is one twip of the drawing area, counted from the top-left
    // corner.
    return userScale_ ? width_ : PixelsToTwipsX(drawingWidth());
}
double PictureBox::scaleHeight() const {
    return userScale_ ? height_ : PixelsToTwipsY(drawingHeight());
}

// Never below 1, even when the reserve exceeds the widget, so the mappings never divide by zero.
int PictureBox::drawingHeight() const { return std::max(1, height() - bottomReserve_); }
int PictureBox::drawingWidth() const { return std::max(1, width() - rightReserve_); }

void PictureBox::setBottomReserve(int pixels) {
    bottomReserve_ = std::max(0, pixels);
    update();
}

void PictureBox::setRightReserve(int pixels) {
    rightReserve_ = std::max(0, pixels);
    update();
}

double PictureBox::toPixelX(double x) const {
    return (x - scaleLeft()) / scaleWidth() * drawingWidth();
}
double PictureBox::toPixelY(double y) const {
    return (y - scaleTop()) / scaleHeight() * drawingHeight();
}
// Mouse positions use these, so a click in a reserved strip lies past the scale's edge.
double PictureBox::toUserX(double px) const {
    return scaleLeft() + px / drawingWidth() * scaleWidth();
}
double PictureBox::toUserY(double py) const {
    return scaleTop() + py / drawingHeight() * scaleHeight();
}

// --- properties ----------------------------------------------------------------

void PictureBox::setDrawWidth(long long width) {
    if (width < 1) kelvara::raise(ErrorCode::InvalidCall, "Invalid property value");
    // Capped before the cast, so a huge value cannot overflow int.
    drawWidth_ = static_cast<int>(std::min<long long>(width, kMaxDrawWidth));
}

void PictureBox::setBackColor(QRgb color) {
    backColor_ = color;
    cls();
}

void PictureBox::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    // Any other number, 0 included, restores the inherited cursor; mousePointer() still returns
    // the number that was set.
    switch (pointer) {
    case PointerArrow: setCursor(Qt::ArrowCursor); break;
    case PointerCross: setCursor(Qt::CrossCursor); break;
    case PointerIBeam: setCursor(Qt::IBeamCursor); break;
    case PointerSizeNS: setCursor(Qt::SizeVerCursor); break;
    case PointerSizeWE: setCursor(Qt::SizeHorCursor); break;
    case PointerHourglass: setCursor(Qt::WaitCursor); break;
    default: unsetCursor(); break;
    }
}

// --- drawing ---------------------------------------------------------------------

template <typename F>
void PictureBox::withPainter(F&& f) {
    if (sessionPainter_) {
        f(*sessionPainter_);
    } else {
        // Resizing first is possible here because no other painter holds the image.
        ensureImageSize();
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        f(painter);
    }
    // Runs even inside a session; Qt merges the pending updates.
    update();
}

PictureBox::DrawSession::DrawSession(PictureBox& box) : box_(box) {
    // Only the outermost session opens the painter, and nested ones only count. The image is sized
    // first, because resizing is skipped while the session lasts.
    if (box_.sessionDepth_++ == 0) {
        box_.ensureImageSize();
        box_.sessionPainter_ = std::make_unique<QPainter>(&box_.image_);
        box_.sessionPainter_->setRenderHint(QPainter::Antialiasing, false);
        box_.sessionPainter_->setRenderHint(QPainter::TextAntialiasing, false);
    }
}

PictureBox::DrawSession::~DrawSession() {
    // The last session to close ends the painter, finishing its writes into the image before the
    // repaint.
    if (--box_.sessionDepth_ == 0) {
        box_.sessionPainter_.reset();
        box_.update();
    }
}

void PictureBox::cls() {
    eraseForRedraw();
    // eraseForRedraw does not count a clear, so a redraw stays the same picture.
    ++clearCount_;
}

void PictureBox::eraseForRedraw() {
    withPainter([&](QPainter& p) {
        // Source mode replaces pixels instead of blending onto them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(QPoint(0, 0), image_.size()), QColor(backColor_));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    });
    currentX_ = 0.0;
    currentY_ = 0.0;
}

// Segment between two pixel positions; each end lies in the pixel that holds
// it and the pen is centred on that pixel, so a pen of width w covers w
// pixels across the line.
void PictureBox::drawSegment(QPainter& painter, double px1, double py1, double px2, double py2,
                             QRgb color) {
    if (!finite(px1, py1, px2, py2)) return;
    // The bounds extend past the image by the pen width plus 2, so an end moved by clipping, cap
    // included, stays out of sight while no huge coordinates reach QPainter.
    const double margin = drawWidth_ + 2.0;
    const double hiX = image_.width() + margin, hiY = image_.height() + margin;
    if (!clipSegment(px1, py1, px2, py2, -margin, -margin, hiX, hiY)) return;
    // Snaps each end to the centre of its pixel: 3.7 becomes 3.5.
    const QPointF a(std::floor(px1) + 0.5, std::floor(py1) + 0.5);
    const QPointF b(std::floor(px2) + 0.5, std::floor(py2) + 0.5);
    QPen pen{QColor(color)};
    pen.setWidth(drawWidth_);
    // A 1-pixel pen uses square caps, so its end pixels are drawn; wider pens get round ends that
    // join smoothly along a polyline.
    pen.setCapStyle(drawWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    if (a == b)
        painter.drawPoint(a);
    else
        painter.drawLine(a, b);
}

void PictureBox::line(double x1, double y1, double x2, double y2, std::optional<QRgb> color) {
    const QRgb c = color.value_or(foreColor_);
    // Ends are mapped under the present scale; a later setScale does not move lines already drawn.
    withPainter([&](QPainter& p) { drawSegment(p, toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2), c); });
    currentX_ = x2;
    currentY_ = y2;
}

void PictureBox::lineTo(double x, double y, std::optional<QRgb> color) {
    line(currentX_, currentY_, x, y, color);
}

void PictureBox::pset(double x, double y, std::optional<QRgb> color) {
    line(x, y, x, y, color);
}

void PictureBox::print(const QString& text, bool newLine) {
    const double px = toPixelX(currentX_);
    const double py = toPixelY(currentY_);
    // Far-off or non-finite positions skip the drawing, but the position still advances.
    if (std::isfinite(px) && std::isfinite(py) && std::fabs(px) < 1e6 && std::fabs(py) < 1e6) {
        withPainter([&](QPainter& p) {
            p.setFont(font());
            p.setPen(QColor(foreColor_));
            const QFontMetricsF fm(font());
            // drawText takes the baseline, so adding the ascent puts the text's top at the
            // position.
            p.drawText(QPointF(std::floor(px), std::floor(py) + fm.ascent()), text);
        });
    }
    if (newLine) {
        currentX_ = scaleLeft();
        const double h = textHeight(text);
        // With a negative ScaleHeight the next line is lower on screen, so the user y decreases.
        currentY_ += scaleHeight() < 0 ? -h : h;
    } else {
        const double w = textWidth(text);
        currentX_ += scaleWidth() < 0 ? -w : w;
    }
}

double PictureBox::textWidth(const QString& text) const {
    const QFontMetricsF fm(font());
    // Converted at user units per pixel: 80 pixels on a 400-pixel width with ScaleWidth 1000 gives
    // 200.
    return fm.horizontalAdvance(text) * std::fabs(scaleWidth()) / drawingWidth();
}

double PictureBox::textHeight(const QString& text) const {
    const QFontMetricsF fm(font());
    // Each LF adds a line, so "a\nb" is two line heights.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return fm.height() * lines * std::fabs(scaleHeight()) / drawingHeight();
}

std::optional<QRgb> PictureBox::point(double x, double y) const {
    const double px = std::floor(toPixelX(x));
    const double py = std::floor(toPixelY(y));
    // The negated test also rejects NaN, since every comparison with NaN is false.
    if (!(px >= 0 && py >= 0 && px < image_.width() && py < image_.height())) return std::nullopt;
    // Reads the image, so line controls drawn over it are not seen.
    return image_.pixel(static_cast<int>(px), static_cast<int>(py));
}

PictureLine* PictureBox::addLine() {
    // Each line has its own allocation, so returned pointers stay valid as the vector grows.
    lines_.push_back(std::unique_ptr<PictureLine>(new PictureLine(this)));
    update();
    return lines_.back().get();
}

// --- events ---------------------------------------------------------------------

void PictureBox::paintEvent(QPaintEvent* event) {
    // Skipped during a session, since the open painter targets the image.
    if (sessionDepth_ == 0) ensureImageSize();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The image is widget-sized, so the damaged rectangle has the same coordinates in both.
    painter.drawImage(event->rect().topLeft(), image_, event->rect());
    for (const auto& l : lines_) {
        if (!l->isVisible()) continue;
        double x1 = toPixelX(l->X1()), y1 = toPixelY(l->Y1());
        double x2 = toPixelX(l->X2()), y2 = toPixelY(l->Y2());
        if (!finite(x1, y1, x2, y2)) continue;
        const double m = l->borderWidth() + 2.0;
        // Lines clip against the whole widget, reserves included, with a margin of their width
        // plus 2.
        if (!clipSegment(x1, y1, x2, y2, -m, -m, width() + m, height() + m)) continue;
        QPen pen{QColor(l->color())};
        pen.setWidth(l->borderWidth());
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(std::floor(x1) + 0.5, std::floor(y1) + 0.5),
                         QPointF(std::floor(x2) + 0.5, std::floor(y2) + 0.5));
    }
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    // During a session the image keeps its old size until a later resize or paint finds no session
    // open.
    if (sessionDepth_ == 0) ensureImageSize();
    QWidget::resizeEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // Uses the same mapping as drawing, so a click on a drawn point returns roughly that point's
    // user coordinates.
    emit mouseDown(buttonCode(event->button()), shiftMask(event->modifiers()), toUserX(p.x()), toUserY(p.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit mouseMove(buttonsMask(event->buttons()), shiftMask(event->modifiers()), toUserX(p.x()),
                   toUserY(p.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit mouseUp(buttonCode(event->button()), shiftMask(event->modifiers()), toUserX(p.x()), toUserY(p.y()));
}

} // namespace kelvara
