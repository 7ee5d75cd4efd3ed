// The thin-film library, loaded by full path and called through the
// function-pointer type the program binds it with.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "loss_library_support.h"

namespace {

using namespace losstest;

// This is the pi*a0 product of the prefactor 2/(pi*a0*Ep) in the thick-film formula.
constexpr double kPiBohr = 3.14159 * 0.52915;

struct Film {
  // As in the other tests, unwritten elements keep kSentinel, so the grid counts can be read from
  // them.
  std::vector<float> keff = sentinelArray(), ksurf = sentinelArray(), kbulk = sentinelArray();
};

// Here d is passed where the film thickness goes. The outputs come after the model, in the order
// Keff, Ksurf, Kbulk.
Film runFilm(float ep, float estep, float emax, float d, Model m) {
  Film r;
  auto f = loadEntry<thinfilm_fn>("welbane.so", "thinfilm");
  if (f == nullptr) {
    ADD_FAILURE() << "welbane.so not loaded: " << dlerror();
    return r;
  }
  m.pad();
  f(&ep, &estep, &emax, &d, &m.egap, m.w0.data(), m.gamma.data(), m.a0.data(), m.alfa.data(), &m.num,
    r.keff.data(), r.ksurf.data(), r.kbulk.data());
  return r;
}

TEST(Welbane, BulkIsTheInfiniteMediumAndKeffTheSumOfItsParts) {
  const Model si = readExample("semiconductor_si_like.elf");
  std::vector<float> kinf = sentinelArray();
  {
    Model m = si;
    float ep = 1000.0f, estep = 0.5f, emax = 40.0f;
    auto f = loadEntry<infmedium_fn>("castrel.so", "infmedium");
    ASSERT_NE(f, nullptr);
    // The infinite-medium library is called once on the same grid; its output is the reference for
    // every thickness.
    f(&ep, &estep, &emax, &m.egap, m.w0.data(), m.gamma.data(), m.a0.data(), m.alfa.data(), &m.num, kinf.data());
  }
  for (float d : {5.0f, 50.0f, 500.0f}) {
    const Film r = runFilm(1000.0f, 0.5f, 40.0f, d, si);
    for (int i = 0; i < 80; ++i) {
      SCOPED_TRACE(testing::Message() << "d = " << d << " point " << i + 1);
      // Both checks are exact: the bulk part must equal castrel's value bit for bit, whatever d
      // is, and Keff must be their float sum.
      EXPECT_EQ(r.kbulk[i], kinf[i]);
      EXPECT_EQ(r.keff[i], r.kbulk[i] + r.ksurf[i]);
      // Element i is loss 0.5*(i + 1), so the surface part is required to be non-zero from 2.5 eV
      // on.
      if (i >= 4) {
        EXPECT_NE(r.ksurf[i], 0.0f);
      }
    }
    // 40/0.5 writes 80 points, elements 0 to 79.
    EXPECT_EQ(r.keff[80], kSentinel);
    EXPECT_EQ(r.ksurf[80], kSentinel);
    EXPECT_EQ(r.kbulk[80], kSentinel);
  }
}

TEST(Welbane, ThickFilmSurfacePartFallsOffAsOneOverThickness) {
  // Far from both surfaces' overlap (exp(-d*x) negligible) and without
  // dispersion, d*Ksurf = 2/(pi*a0*Ep) * Im[(eps - 1)^2/(eps*(eps + 1))] *
  // integral of x^2/(x^2 + wv^2)^2 from qa to qb, in closed form.
  const Model m = undispersed();
  const float ep = 1000.0f;
  for (float d : {1e4f, 1e5f}) {
    const Film r = runFilm(ep, 2.0f, 40.0f, d, m);
    for (int i = 1; i <= 20; ++i) {
      const double t = 2.0 * i;
      const Limits l = limits(ep, t);
      const double a = l.wv;
      const double qa = std::sqrt(l.qMinus * l.qMinus - a * a), qb = std::sqrt(l.qPlus * l.qPlus - a * a);
      // This is the antiderivative of x^2/(x^2 + a^2)^2. Differentiating gives 1/(2(x^2 + a^2)) -
      // (a^2 - x^2)/(2(x^2 + a^2)^2), which reduces to that integrand.
      auto primitive = [a](double x) { return std::atan(x / a) / (2 * a) - x / (2 * (x * x + a * a)); };
      const std::complex<double> eps = dielectric(m, t, 0.0, 2.0);
      const double expected =
          2.0 / (kPiBohr * ep) * ((eps - 1.0) * (eps - 1.0) / (eps * (eps + 1.0))).imag() * (primitive(qb) - primitive(qa));
      // Multiplying by d removes the 1/d fall-off, so both thicknesses must meet the same d-free
      // value. The tolerance uses fabs because the expected value can be negative.
      EXPECT_NEAR(d * r.ksurf[i - 1], expected, 0.01 * std::fabs(expected)) << "d = " << d << " T = " << t;
    }
  }
}

TEST(Welbane, GridCountAndHighEnergies) {
  const Model si = readExample("semiconductor_si_like.elf");
  const Film r = runFilm(1000.0f, 0.2f, 50.0f, 20.0f, si);  // 50/0.2: 249 points
  EXPECT_NE(r.keff[248], kSentinel);
  EXPECT_EQ(r.keff[249], kSentinel);
  for (float ep : {1e4f, 1e5f}) {
    const Film h = runFilm(ep, 0.2f, 30.0f, 20.0f, si);
    // With a 0.2 eV step, points 6 to 149 are losses of 1.2 eV to 29.8 eV.
    for (int i = 6; i <= 149; ++i)
      ASSERT_TRUE(std::isfinite(h.keff[i - 1]) && std::isfinite(h.ksurf[i - 1]) && h.kbulk[i - 1] > 0) << ep << " " << i;
  }
  // Up to just below Ep: values up to 848 eV, then exact zeros (0.85 Ep).
  EXPECT_EQ(lastValue(runFilm(1000.0f, 2.0f, 998.0f, 50.0f, readExample("oxide_sio2_like.elf")).keff, 499), 424u);
}

TEST(Welbane, HostileArgumentsNeitherHangNorWritePastTheArrays) {
  // These are the same hostile cases as for the reflection library; each of the three outputs is
  // checked separately.
  for (const HostileCase& c : hostileCases()) {
    Model m = hostileModel(c.num);
    m.egap = c.egap;
    const Film r = runFilm(c.ep, c.estep, c.emax, c.length, m);
    checkHostile(c, r.keff, "Keff");
    checkHostile(c, r.ksurf, "Ksurf");
    checkHostile(c, r.kbulk, "Kbulk");
  }
}

}  // namespace
