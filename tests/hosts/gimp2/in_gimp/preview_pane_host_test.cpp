// SPDX-License-Identifier: GPL-3.0-or-later
// The GIMP 2.10 dialog's live preview, read back from the widget's own
// buffer: the probe shows the preview pane on a layer, compares what its
// fitted view holds with a downscale of the core's result, zooms in to 1:1
// and compares with the result itself, before and after a sigma edit, then
// presses OK during a computation. On a large layer the first computation
// takes long enough for the busy row to show.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings/operation_settings.h"
#include "gimp_session.h"
#include "host_case.h"
#include "plug_in_criticals.h"

namespace {

struct PreviewCase {
  int command = -1;
  std::string result;
};

class PreviewPaneHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gimp_ = new GimpSession();
    // Larger than the preview, so that its position and size matter.
    const HostLayer layer = layer_of(400, 300, 0, 17);
    gauss_ = add_case("gauss", layer, METHOD_GAUSS);
    polynome_ = add_case("polynome", layer, METHOD_POLYNOME);
    large_ = add_case("large", smooth_layer(4000, 3000), METHOD_POLYNOME);
    // One thread for the preview, as GIMP's preference gives it: the large
    // layer's first computation then lasts well past the busy row's delay.
    std::ofstream(gimp_->file("profile/gimprc")) << "(num-processors 1)\n";
    ran_ = gimp_->run(300);
  }
  static void TearDownTestSuite() {
    delete gimp_;
    gimp_ = nullptr;
  }

  // Slow waves across the whole layer on a light gradient: the gradient
  // removal keeps the waves, so a part of the layer does not look like the
  // whole, and a downscale of it is smooth.
  static HostLayer smooth_layer(int width, int height) {
    HostLayer layer;
    layer.width = width;
    layer.height = height;
    layer.type = 0;
    layer.pixels.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c)
          layer.pixels[(static_cast<size_t>(y) * width + x) * 3 + c] = static_cast<uint8_t>(std::lround(
              110 + 50 * std::sin(6.2832 * (1.5 * x / width + 0.2 * c)) + 30 * std::cos(6.2832 * y / height) +
              50.0 * x / width));
    return layer;
  }

  static std::vector<std::string> lines_of(const PreviewCase &c) {
    std::ifstream in(c.result);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    lines.resize(8);
    return lines;
  }

  static PreviewCase add_case(const std::string &name, const HostLayer &layer, int method) {
    PreviewCase c;
    c.result = gimp_->file(name + ".result");
    const std::string pixels = gimp_->write_bytes(name + ".pixels", layer.pixels);
    std::ostringstream s;
    s << "(let* ((img (pt-image " << layer.width << " " << layer.height << " " << layer.type << "))"
      << " (layer (pt-add-layer img " << layer.width << " " << layer.height << " " << layer.type << " "
      << scheme_string(pixels) << ")))"
      << " (pellisand-test-preview 1 layer " << method << " 4.0 9.0 " << scheme_string(c.result) << "))";
    c.command = gimp_->add(s.str());
    return c;
  }

  static void expect_shown(const PreviewCase &c) {
    ASSERT_TRUE(ran_) << gimp_->log();
    ASSERT_TRUE(gimp_->outcomes()[c.command].ok) << gimp_->outcomes()[c.command].error << gimp_->log();
    std::ifstream in(c.result);
    std::string first, edited;
    std::getline(in, first);
    std::getline(in, edited);
    EXPECT_EQ(first, "ok");
    EXPECT_EQ(edited, "ok") << "after the sigma edit";
  }

  static void expect_nothing_queued_after_ok(const PreviewCase &c) {
    ASSERT_TRUE(ran_) << gimp_->log();
    std::ifstream in(c.result);
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(in, line);
    EXPECT_EQ(line, "ok");
  }

  static GimpSession *gimp_;
  static bool ran_;
  static PreviewCase gauss_;
  static PreviewCase polynome_;
  static PreviewCase large_;
};

GimpSession *PreviewPaneHostTest::gimp_ = nullptr;
bool PreviewPaneHostTest::ran_ = false;
PreviewCase PreviewPaneHostTest::gauss_;
PreviewCase PreviewPaneHostTest::polynome_;
PreviewCase PreviewPaneHostTest::large_;

TEST_F(PreviewPaneHostTest, GaussPreviewShowsTheCoreResult) { expect_shown(gauss_); }

TEST_F(PreviewPaneHostTest, PolynomePreviewShowsTheCoreResult) { expect_shown(polynome_); }

TEST_F(PreviewPaneHostTest, LargeLayerPreviewShowsTheCoreResultAt1To1) { expect_shown(large_); }

TEST_F(PreviewPaneHostTest, OkWhileComputingLeavesNoIdleCallQueued) {
  expect_nothing_queued_after_ok(gauss_);
  expect_nothing_queued_after_ok(polynome_);
  expect_nothing_queued_after_ok(large_);
}

// Opened, the preview is fitted to the whole layer and shows the result,
// downscaled, where the layer as it was differs from it.
TEST_F(PreviewPaneHostTest, FittedPreviewShowsTheWholeLayersResultDownscaled) {
  ASSERT_TRUE(ran_) << gimp_->log();
  for (const PreviewCase *c : {&gauss_, &polynome_, &large_}) {
    const std::vector<std::string> lines = lines_of(*c);
    EXPECT_EQ(lines[3], "ok") << c->result;
    EXPECT_EQ(lines[4], "not the layer as it was") << c->result;
  }
}

// A large layer's 1:1 factor beside a preview not yet allocated its size
// is beyond what GIMP's zoom model takes, which it says on the terminal.
TEST_F(PreviewPaneHostTest, ThePreviewAsksNothingGimpRefuses) {
  ASSERT_TRUE(ran_) << gimp_->log();
  EXPECT_EQ(plug_in_criticals(gimp_->log()), "");
}

TEST_F(PreviewPaneHostTest, BusyRowShowsDuringALongComputationAndGoesOnceDrawn) {
  ASSERT_TRUE(ran_) << gimp_->log();
  const std::vector<std::string> lines = lines_of(large_);
  EXPECT_EQ(lines[5], "busy shown") << gimp_->log();
  EXPECT_EQ(lines[6], "busy gone");
  EXPECT_EQ(lines[7], "progress shown") << "the high-pass tells its progress";
}

}  // namespace
