#pragma once
// Arithmetic on an oscillator model, apart from any window: the sum rule, the
// rescale of the intensities that aims at it, the order of the oscillators by
// w0 and whether two models are the same.
//
//   KK-sum = sum over the oscillators of A0/w0^2 + 1/n^2   (1 for a complete
//   model; n the refractive index)
#include "shared/oscillator_model.h"

namespace kelvara {

// A model as values of its own (rows 1 to NumOsc), e.g. the program-wide model.
OscillatorModelValues CopyOfModel(const ModelView& model);

// The sum rule of `model` into `fsum`, kept as a 32-bit float after every
// term. False, with `fsum` holding the partial sum, at a w0 or refractive
// index whose square is 0 or not finite, or at a sum that is not finite.
bool SumRule(const ModelView& model, float& fsum);

// Every A0 divided by `fsum` (the sum of the model as it was). One rescale
// does not make the sum exactly 1: the index term 1/n^2 is not scaled, so the
// new sum is (fsum - 1/n^2)/fsum + 1/n^2.
void RescaleIntensities(OscillatorModelValues& model, float fsum);

// The oscillators ordered by w0, ascending; rows of equal w0 keep their order
// and every row keeps its A0, gamma and alpha.
void SortByW0(OscillatorModelValues& model);

// Whether two models are the same, value for value; the same oscillators in
// another order are the same model (ModelValues).
bool SameModel(const ModelView& a, const ModelView& b);

} // namespace kelvara
