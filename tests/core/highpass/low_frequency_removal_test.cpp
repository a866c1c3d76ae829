// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/highpass/low_frequency_removal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/planes/plane.h"

namespace {

// Sigma 0.1 blurs with a single tap: B is the level wherever the mask is not
// 0 and W is the mask weight itself, so the cases below can be worked by hand.
constexpr float POINT_SIGMA = 0.1f;

// Both axes share one sigma, and fields not named here keep their defaults, the polynomial's
// degrees among them. The default of 200 samples is well above the solver's 15 unknowns.
OperationSettings settings_for(int32_t method, float sigma = POINT_SIGMA, uint32_t nsamples = 200) {
  OperationSettings s = default_operation_settings();
  s.method = method;
  s.hp_xsigma = s.hp_ysigma = sigma;
  s.nsamples = nsamples;
  return s;
}

// Progress holds the reported values in call order, so a test can tell where a run stopped as well
// as whether it succeeded.
struct Outcome {
  CoreStatus status;
  std::vector<double> progress;
};

// Changes the plane in place, so callers that compare must copy it first. The generator belongs to
// the caller, who can read its state afterwards. The default range of 0.5 to 0.75 and its quarter
// points are exact in binary, which lets the tests compare progress with plain equality.
Outcome run_removal(const OperationSettings &settings, Plane &plane, const Plane *mask,
           SamplingGenerator *generator, float start = 0.5f, float end = 0.75f) {
  Plane work_planes[4] = {make_plane(plane.width, plane.height), make_plane(plane.width, plane.height),
                          make_plane(plane.width, plane.height), make_plane(plane.width, plane.height)};
  // These pointers only borrow the buffers of work_planes, which must therefore live until the
  // call has returned.
  float *const work[4] = {work_planes[0].values.data(), work_planes[1].values.data(),
                          work_planes[2].values.data(), work_planes[3].values.data()};
  Outcome run;
  run.status = remove_low_frequencies(settings, plane.values.data(), plane.width, plane.height,
                                      mask ? mask->values.data() : nullptr, work, start, end,
                                      generator, [&](double p) { run.progress.push_back(p); });
  return run;
}

// Starts a new generator on every call, so two runs with equal settings and input draw the same
// samples and can be compared value for value.
Outcome run_removal(const OperationSettings &settings, Plane &plane, const Plane *mask = nullptr) {
  SamplingGenerator generator;
  return run_removal(settings, plane, mask, &generator);
}

Plane filled(int width, int height, float value) {
  Plane p = make_plane(width, height);
  p.values.assign(p.values.size(), value);
  return p;
}

// valid counts the pixels that get the weight 1/16; processed tells whether that count is enough
// for the channel to be changed.
struct ThresholdCase {
  int width, height, valid;
  bool processed;
};

// The tenth is rounded down: 10 x 10 needs 100 / 10 = 10 valid pixels, while 9 x 11 needs only 9,
// since 99 / 10 = 9.9.
TEST(LowFrequencyRemoval, NeedsATenthOfThePixelsValid) {
  // The valid pixels hold 0.5 at weight exactly 1/16, the others 0.2 at a
  // weight just below; processed, every pixel becomes 0.5 - B + mean = 0.5.
  const ThresholdCase cases[] = {
      {10, 10, 10, true}, {10, 10, 9, false}, {9, 11, 9, true}, {9, 11, 8, false}};
  for (const ThresholdCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.valid << " valid");
    Plane plane = filled(c.width, c.height, 0.2f);
    // nextafter gives the largest float below 1/16, so the smallest possible step separates the
    // weights on either side of the limit.
    Plane mask = filled(c.width, c.height, std::nextafter(0.0625f, 0.0f));
    for (int i = 0; i < c.valid; ++i) {
      // Steps of 7 spread the valid pixels out without hitting one twice: ten of them land on 0,
      // 7, ... 63. A repeated index would leave fewer valid pixels than the case claims.
      plane.values[i * 7 % plane.values.size()] = 0.5f;
      mask.values[i * 7 % mask.values.size()] = 0.0625f;
    }
    const Plane before = plane;
    ASSERT_TRUE(run_removal(settings_for(METHOD_GAUSS), plane, &mask).status.ok);
    // Exact equality holds because a pixel of 0.2 loses its own level and gains the mean: 0.2 -
    // 0.2 + 0.5. A channel that is not processed must keep its values exactly.
    EXPECT_EQ(plane.values, c.processed ? filled(c.width, c.height, 0.5f).values : before.values);
  }
}

TEST(LowFrequencyRemoval, GaussRestoresTheMeanOfTheValidPixels) {
  // 4 x 3, pixels 0 and 11 masked out (B = 0 there); the others alternate
  // 0.75 / 0.25, so the mean is 0.5. Masked pixels are corrected too, and
  // 0.8 + 0.5 is clamped to 1.
  Plane plane = make_plane(4, 3);
  Plane mask = filled(4, 3, 1.0f);
  // Five odd pixels at 0.75 and five even ones at 0.25 add up to 5.0 over 10 valid pixels.
  // Counting pixels 0 and 11 as well would move the mean to 6.0 / 12, which is also 0.5, so it is
  // B that the masked pixels test.
  for (int i = 1; i <= 10; ++i) plane.values[i] = i % 2 ? 0.75f : 0.25f;
  plane.values[0] = 0.2f;
  plane.values[11] = 0.8f;
  mask.values[0] = mask.values[11] = 0.0f;
  ASSERT_TRUE(run_removal(settings_for(METHOD_GAUSS), plane, &mask).status.ok);
  // With B = 0 nothing is subtracted, giving 0.2 + 0.5. That sum is not exact in binary, hence the
  // tolerance here, while the clamped 1 and the 0.5 of the valid pixels are exact.
  EXPECT_FLOAT_EQ(plane.values[0], 0.7f);
  EXPECT_EQ(plane.values[11], 1.0f);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(plane.values[i], 0.5f) << i;
}

// The surface uses only terms the fit can represent, so subtracting the fit leaves nothing but the
// mean at every pixel.
TEST(LowFrequencyRemoval, PolynomeFlattensAPolynomialChannel) {
  Plane plane = make_plane(40, 30);
  double sum = 0.0;
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 40; ++c) {
      const double x = c / 39.0, y = r / 29.0;
      const float v = static_cast<float>(0.3 + 0.2 * x + 0.1 * y * y - 0.15 * x * y);
      plane.values[r * 40 + c] = v;
      // Adds the rounded float and not the double expression, so that the expected mean is that of
      // the values the plane really holds.
      sum += v;
    }
  const double mean = sum / 1200.0;
  ASSERT_TRUE(run_removal(settings_for(METHOD_POLYNOME, POINT_SIGMA, 500), plane).status.ok);
  for (float v : plane.values) ASSERT_NEAR(v, mean, 1e-6);
}

// Any method value other than METHOD_GAUSS must take the Polynome path, including zero, negative
// and large ones.
TEST(LowFrequencyRemoval, EveryMethodButGaussRunsPolynome) {
  Plane source = make_plane(32, 24);
  for (size_t i = 0; i < source.values.size(); ++i)
    source.values[i] = static_cast<float>(0.5 + 0.4 * std::sin(0.37 * static_cast<double>(i)));
  Plane gauss = source, polynome = source;
  run_removal(settings_for(METHOD_GAUSS, 2.0f), gauss);
  run_removal(settings_for(METHOD_POLYNOME, 2.0f), polynome);
  // If both methods gave the same plane, the comparisons below could not tell which of them had
  // run.
  ASSERT_NE(gauss.values, polynome.values);
  for (int32_t method : {3, -1, 0, 1000}) {
    Plane plane = source;
    SamplingGenerator generator;
    ASSERT_TRUE(run_removal(settings_for(method, 2.0f), plane, nullptr, &generator).status.ok);
    // Exact equality is possible because each run begins with a new generator and so fits the same
    // samples.
    EXPECT_EQ(plane.values, polynome.values) << "method " << method;
    // A generator starts at state 1, so any other state shows that samples were drawn.
    EXPECT_NE(generator.state, 1u) << "method " << method;
  }
}

// Background and mean both equal the level, so each pixel becomes level - level + level. The
// levels 0 and 1 sit at the ends of the range, and a blur that lost weight near the borders would
// show up as a difference.
TEST(LowFrequencyRemoval, ConstantChannelIsUnchangedByBothMethods) {
  for (int32_t method : {METHOD_GAUSS, METHOD_POLYNOME})
    for (float level : {0.0f, 0.4f, 1.0f}) {
      Plane plane = filled(24, 18, level);
      ASSERT_TRUE(run_removal(settings_for(method, 4.0f), plane).status.ok);
      for (float v : plane.values) ASSERT_NEAR(v, level, 1e-6f) << "method " << method;
    }
}

struct UnreachableCase {
  const char *name;
  int32_t method;
  int width, height;
  bool last_row_and_column_valid;  // otherwise nothing is valid
};

// Being skipped counts as success, not as an error. In the 5 x 4 case 8 of 20 pixels are valid,
// far more than a tenth, so the count alone would not stop the fit from looking for samples it can
// never draw. In the 3 x 3 cases a tenth of 9 rounds down to 0.
TEST(LowFrequencyRemoval, ChannelWithoutDrawableValidPixelIsLeftAlone) {
  const UnreachableCase cases[] = {
      {"valid only where draws cannot land", METHOD_POLYNOME, 5, 4, true},
      {"nothing valid, Polynome", METHOD_POLYNOME, 3, 3, false},
      {"nothing valid, Gauss", METHOD_GAUSS, 3, 3, false},
  };
  for (const UnreachableCase &c : cases) {
    SCOPED_TRACE(c.name);
    Plane plane = make_plane(c.width, c.height);
    // A ramp gives every pixel its own value, so even a small correction would change the plane.
    for (size_t i = 0; i < plane.values.size(); ++i) plane.values[i] = static_cast<float>(i) / 20.0f;
    Plane mask = filled(c.width, c.height, 0.0f);
    if (c.last_row_and_column_valid) {
      for (int x = 0; x < c.width; ++x) mask.values[(c.height - 1) * c.width + x] = 1.0f;
      for (int y = 0; y < c.height; ++y) mask.values[y * c.width + c.width - 1] = 1.0f;
    }
    const Plane before = plane;
    const Outcome run = run_removal(settings_for(c.method), plane, &mask);
    EXPECT_TRUE(run.status.ok);
    EXPECT_EQ(plane.values, before.values);
    // Skipped like a channel with too few valid pixels: progress stays at mid.
    EXPECT_EQ(run.progress, (std::vector<double>{0.5625, 0.625}));
  }
}

TEST(LowFrequencyRemoval, ProcessedChannelEndsItsProgressRange) {
  Plane plane = filled(6, 5, 0.5f);
  EXPECT_EQ(run_removal(settings_for(METHOD_GAUSS), plane).progress, (std::vector<double>{0.5625, 0.625, 0.75}));
  // The plane is used again after the Gauss run, which works because a constant channel comes out
  // of it unchanged.
  EXPECT_EQ(run_removal(settings_for(METHOD_POLYNOME), plane).progress, (std::vector<double>{0.5625, 0.625, 0.75}));
}

// On the axis that is one pixel across the coordinate is 0, so only the terms of the other axis
// can follow the ramp from 0.2 to 0.7.
TEST(LowFrequencyRemoval, OnePixelAcrossFitsAlongTheOtherAxis) {
  struct Shape {
    int width, height;
  };
  for (Shape s : {Shape{1, 20}, Shape{20, 1}}) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    Plane plane = make_plane(s.width, s.height);
    for (int i = 0; i < 20; ++i) plane.values[i] = static_cast<float>(0.2 + 0.5 * i / 19.0);
    ASSERT_TRUE(run_removal(settings_for(METHOD_POLYNOME, POINT_SIGMA, 100), plane).status.ok);
    for (float v : plane.values) ASSERT_NEAR(v, 0.45f, 1e-6f);  // the ramp's mean
  }
}

// The solver counts all 15 parameters as unknowns whatever the degrees, so 14 samples are one too
// few. A failed fit must leave the channel as it was.
TEST(LowFrequencyRemoval, SampleCountsThatCannotFitFailAndLeaveTheChannel) {
  struct CountCase {
    uint32_t nsamples;
    std::string message;
  };
  const CountCase cases[] = {
      {14, "dlevmar_dif(): cannot solve a problem with fewer measurements [14] than unknowns [15]"},
      {0, "dlevmar_dif(): cannot solve a problem with fewer measurements [0] than unknowns [15]"},
      {0xFFFFFFFFu, "nsamples 4294967295"},  // -1 from a call, seen as unsigned
  };
  for (const CountCase &c : cases) {
    Plane plane = make_plane(8, 8);
    for (size_t i = 0; i < plane.values.size(); ++i) plane.values[i] = static_cast<float>(i) / 64.0f;
    const Plane before = plane;
    // The solver also prints its message to stderr; capturing keeps it out of the test's output,
    // and each capture has to be ended before the next one starts.
    testing::internal::CaptureStderr();
    const Outcome run = run_removal(settings_for(METHOD_POLYNOME, POINT_SIGMA, c.nsamples), plane);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(run.status.ok) << c.nsamples;
    EXPECT_NE(run.status.message.find(c.message), std::string::npos) << run.status.message;
    EXPECT_EQ(plane.values, before.values) << c.nsamples;
  }
}

}  // namespace
