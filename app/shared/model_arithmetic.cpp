/*
 * Copies a model into values of its own, checks it against the sum rule and rescales it, orders
 * its oscillators by w0 and compares two models. SumRule stops at the first term that is not
 * finite. SameModel compares the sorted value lists that ModelValues builds, so the order of the
 * rows does not count.
 */
#include "shared/model_arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kelvara {

OscillatorModelValues CopyOfModel(const ModelView& m) {
    OscillatorModelValues copy;
    for (int i = 1; i <= m.NumOsc; ++i) {
        copy.W0(i) = m.W0(i);
        copy.A0(i) = m.A0(i);
        copy.Gamma(i) = m.Gamma(i);
        copy.Alfa(i) = m.Alfa(i);
    }
    copy.Egap = m.Egap;
    copy.RefIndex = m.RefIndex;
    copy.NumOsc = m.NumOsc;
    copy.Core_ac = m.Core_ac;
    copy.Core_bc = m.Core_bc;
    return copy;
}

// Example: one oscillator with w0 = 2 and A0 = 8, and n = 2, gives 8/4 + 1/4 = 2.25.
bool SumRule(const ModelView& m, float& fsum) {
    fsum = 0.0f;
    for (int i = 1; i <= m.NumOsc; ++i) {
        const float w2 = m.W0(i) * m.W0(i);
        // The square is checked before the division, so a w0 of 1E20, whose square overflows,
        // stops the sum.
        if (w2 == 0.0f || !std::isfinite(w2)) return false;
        const float sum = fsum + m.A0(i) / w2;
        if (!std::isfinite(sum)) return false;
        fsum = sum;
    }
    const float n2 = m.RefIndex * m.RefIndex;
    if (n2 == 0.0f || !std::isfinite(n2)) return false;
    const float sum = fsum + 1.0f / n2;
    if (!std::isfinite(sum)) return false;
    fsum = sum;
    return true;
}

void RescaleIntensities(OscillatorModelValues& model, float fsum) {
    for (int i = 1; i <= model.NumOsc; ++i) model.A0(i) = model.A0(i) / fsum;
}

void SortByW0(OscillatorModelValues& model) {
    using Row = std::array<float, 4>;
    std::vector<Row> rows;
    // Each row moves as a whole, so A0, gamma and alpha stay with their w0.
    for (int i = 1; i <= model.NumOsc; ++i) rows.push_back({model.W0(i), model.A0(i), model.Gamma(i), model.Alfa(i)});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a[0] < b[0]; });
    for (int i = 1; i <= model.NumOsc; ++i) {
        const Row& row = rows[static_cast<std::size_t>(i - 1)];
        model.W0(i) = row[0];
        model.A0(i) = row[1];
        model.Gamma(i) = row[2];
        model.Alfa(i) = row[3];
    }
}

bool SameModel(const ModelView& a, const ModelView& b) { return ModelValues(a) == ModelValues(b); }

} // namespace kelvara
