// SPDX-License-Identifier: GPL-3.0-or-later
// The GIMP 2.10 dialog's live preview, read back from the widget's own
// buffer: the probe shows the preview pane on a layer and compares what its
// preview area holds with the core's result, before and after a sigma edit,
// then presses OK during a computation.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/settings/operation_settings.h"
#include "gimp_session.h"
#include "host_case.h"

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
    ran_ = gimp_->run(300);
  }
  static void TearDownTestSuite() {
    delete gimp_;
    gimp_ = nullptr;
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
};

GimpSession *PreviewPaneHostTest::gimp_ = nullptr;
bool PreviewPaneHostTest::ran_ = false;
PreviewCase PreviewPaneHostTest::gauss_;
PreviewCase PreviewPaneHostTest::polynome_;

TEST_F(PreviewPaneHostTest, GaussPreviewShowsTheCoreResult) { expect_shown(gauss_); }

TEST_F(PreviewPaneHostTest, PolynomePreviewShowsTheCoreResult) { expect_shown(polynome_); }

TEST_F(PreviewPaneHostTest, OkWhileComputingLeavesNoIdleCallQueued) {
  expect_nothing_queued_after_ok(gauss_);
  expect_nothing_queued_after_ok(polynome_);
}

}  // namespace
