/*
 * Maps pointer positions in the 0..100 user scale back to data values and formats them for the
 * status bar. It also lets the user drag the two marker lines that set RangeStart and RangeWidth,
 * steps the Es text down or up, and changes the pen width and the plot size. The pointer mapping
 * and the range update use PlotXRange, PlotE0, PlotYRange and PlotYMin as the last drawing left
 * them. MarkerMouseDown sets DragLine and Dragging, which MarkerMouseMove then reads. Both need
 * RangeMode, which PlaceRangeMarkers turns on.
 */
#include "shared/plot_readout.h"

#include <cmath>

#include "platform/numbers.h"
#include "platform/rounding.h"
#include "shared/plot.h"
#include "widgets/picturebox.h"
#include "widgets/twips.h"

namespace kelvara {

// --- read-out -------------------------------------------------------------------

PlotPoint PointerValue(const Plot& plot, double X, double Y) {
    // The inverse of the drawing's x mapping: with E0 = 2 and a range of 100, X = 50 gives 52.
    const float x = CSng(static_cast<double>(plot.PlotXRange) / 100.0 * X + plot.PlotE0);
    const double y = plot.PlotYRange / 100.0 * Y + plot.PlotYMin;
    return {x, y};
}

const char* ReadoutYFormat(double y) {
    const double a = std::fabs(y);
    // Both bounds are inclusive, so 0.1 and 1000 use "#0.###", while 0 falls to "Scientific".
    return (a >= 0.1 && a <= 1000.0) ? "#0.###" : "Scientific";
}

std::string ReadoutText(float x, double y) {
    return "x: " + Format(x, "0.00") + ", y: " + Format(y, ReadoutYFormat(y));
}

std::string PlotReadout(const Plot& plot, double X, double Y) {
    const PlotPoint p = PointerValue(plot, X, Y);
    return ReadoutText(p.x, p.y);
}

// --- marker lines ----------------------------------------------------------------

bool NearMarker(double X, double lineX1) {
    // Strict on both sides: a pointer exactly 0.5 units from the line does not pick it up.
    return lineX1 - kMarkerGrip < X && X < lineX1 + kMarkerGrip;
}

void MarkerMouseDown(Plot& plot, PictureBox& box, double X) {
    PictureLine* l1 = plot.LinEnergy1;
    PictureLine* l2 = plot.LinEnergy2;
    if (!plot.RangeMode || !l1 || !l2 || !l1->isVisible()) return;
    // Marker 1 is tested first, so when both markers lie within reach it is the one picked up.
    if (NearMarker(X, l1->X1())) {
        plot.DragLine = 1;
        box.setMousePointer(PictureBox::PointerSizeWE);
        plot.Dragging = true;
    } else if (NearMarker(X, l2->X1())) {
        plot.DragLine = 2;
        box.setMousePointer(PictureBox::PointerSizeWE);
        plot.Dragging = true;
    } else {
        box.setMousePointer(PictureBox::PointerDefault);
        plot.Dragging = false;
    }
}

void MarkerMouseMove(Plot& plot, PictureBox& box, int Button, double X) {
    PictureLine* l1 = plot.LinEnergy1;
    PictureLine* l2 = plot.LinEnergy2;
    if (plot.RangeMode && l1 && l2) {
        // Button 0 means no button is held, so the arrow only signals that a marker can be
        // grabbed.
        if (Button == 0 && (NearMarker(X, l1->X1()) || NearMarker(X, l2->X1())))
            box.setMousePointer(PictureBox::PointerSizeWE);
        else
            box.setMousePointer(PictureBox::PointerDefault);

        if (Button == 1 && plot.Dragging) {
            if (plot.DragLine == 1) {
                // X1 and X2 move together, which keeps the marker vertical. Positions below 0 are
                // clamped to 0.
                l1->setX1(X < 0 ? 0 : X);
                l1->setX2(X < 0 ? 0 : X);
                // Marker 2 is pushed only when marker 1 has passed it; it then lands one unit to
                // marker 1's right.
                if (l1->X1() > l2->X1()) l2->setX1(l1->X1() + 1);
                if (l1->X2() > l2->X2()) l2->setX2(l1->X2() + 1);
            } else if (plot.DragLine == 2) {
                l2->setX1(X < 0 ? 0 : X);
                l2->setX2(X < 0 ? 0 : X);
                if (l2->X1() < l1->X1()) l1->setX1(l2->X1() - 1);
                if (l2->X2() < l1->X2()) l1->setX2(l2->X2() - 1);
            }
        }
    }
    // This runs outside range mode as well, whenever both lines exist.
    UpdateRangeFromMarkers(plot);
}

void UpdateRangeFromMarkers(Plot& plot) {
    if (!plot.LinEnergy1 || !plot.LinEnergy2) return;
    plot.RangeStart = CSng(static_cast<double>(plot.PlotXRange) / 100.0 * plot.LinEnergy1->X1() + plot.PlotE0);
    // The width is marker 2's position times PlotXRange/100: with marker 2 at 70 and a range of
    // 100, RangeWidth is 70.
    plot.RangeWidth = CSng(static_cast<double>(plot.PlotXRange) / 100.0 * plot.LinEnergy2->X1());
}

void PlaceRangeMarkers(Plot& plot) {
    plot.RangeMode = true;
    // Dragging is not set here, so nothing moves until a mouse down picks up a marker.
    plot.DragLine = 1;
    if (plot.LinEnergy1) {
        plot.LinEnergy1->setPosition(0, 100, 0, 0);
        plot.LinEnergy1->setVisible(true);
    }
    if (plot.LinEnergy2) {
        plot.LinEnergy2->setPosition(70, 100, 70, 0);
        plot.LinEnergy2->setVisible(true);
    }
}

// --- Es step control -----------------------------------------------------------

void StepDown(const std::string& esText, const std::string& stepText,
              const std::function<void(const std::string&)>& write) {
    const float step = ToSingle(stepText);
    const float v = ToSingle(esText);
    // The difference is rounded to single precision before it becomes text.
    const std::string lowered = GeneralText(CSng(static_cast<double>(v) - step));
    write(lowered);
    // A result below 0.1 is written first and then replaced, so the write callback sees both texts
    // in turn.
    if (ToDouble(lowered) < 0.1) write(kMinimumEsText);
}

void StepUp(const std::string& esText, const std::string& stepText,
            const std::function<void(const std::string&)>& write) {
    const float step = ToSingle(stepText);
    const float v = ToSingle(esText);
    write(GeneralText(CSng(static_cast<double>(v) + step)));
}

// --- View menu --------------------------------------------------------------------

int IncreasedDrawWidth(int width) { return width + 1; }

// A width of 0, 1 or 2 gives 1; a width of 5 gives 4.
int DecreasedDrawWidth(int width) { return (width < 2 ? 2 : width) - 1; }

void IncreaseDrawWidth(PictureBox& box) { box.setDrawWidth(IncreasedDrawWidth(box.drawWidth())); }

void DecreaseDrawWidth(PictureBox& box) { box.setDrawWidth(DecreasedDrawWidth(box.drawWidth())); }

void SetPlotSizeTwips(PictureBox& box, double widthTwips, double heightTwips) {
    // Twips are converted separately across and down, since the conversion ratios can differ per
    // axis.
    box.resize(TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips));
}

} // namespace kelvara
