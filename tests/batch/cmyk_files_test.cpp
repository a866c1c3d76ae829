// SPDX-License-Identifier: GPL-3.0-or-later
// CMYK files through the built-in engine, as a run of the tool takes them:
// the four inks, as the file stores them, are the channels both operations
// see, and the result is coded as the input was (JPEG: its transform,
// sampling, markers and quality; TIFF: 8-bit separated), profile and
// metadata kept. The expected pixels are the core's on the inks decoded
// here, with libjpeg and OpenImageIO directly.
#include <OpenImageIO/imageio.h>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "batch/codecs/image_codec.h"
#include "batch/engine/builtin_engine.h"
#include "core/operations/memory_layer_host.h"
#include "run/run_operation.h"
#include "oiio_header.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int WIDTH = 61, HEIGHT = 47;  // odd sizes: partial blocks and rows
constexpr int JPEG_QUALITY = 85;

// A header-only profile of CMYK data, as a press profile starts.
Bytes cmyk_profile() {
  Bytes p(132, 0);
  p[3] = 132;
  std::memcpy(&p[12], "prtr", 4);
  std::memcpy(&p[16], "CMYK", 4);
  std::memcpy(&p[20], "Lab ", 4);
  std::memcpy(&p[36], "acsp", 4);
  return p;
}

// Smooth inks with a little noise, each its own, and another set for a template.
Bytes inks(int seed) {
  Bytes v(static_cast<size_t>(WIDTH) * HEIGHT * 4);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      for (int c = 0; c < 4; ++c) {
        const unsigned noise = ((x * 7919u + y * 104729u + (c + seed) * 31337u) * 2654435761u >> 24) % 41;
        v[(static_cast<size_t>(y) * WIDTH + x) * 4 + c] =
            static_cast<unsigned char>((x * (3 + c) + y * (4 - c) + seed * 50) % 200 + noise);
      }
  return v;
}

// How a CMYK JPEG is coded: the colour transform and the sampling of the
// first and last component (the middle two at 1 x 1).
struct InkCoding {
  const char *name;
  J_COLOR_SPACE space;
  bool adobe_marker;
  int h_sampling = 1, v_sampling = 1;
};

void encode_inks(const std::string &path, const InkCoding &coding, const Bytes &samples, bool with_metadata) {
  FILE *file = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct c;
  jpeg_error_mgr errors;
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, file);
  c.image_width = WIDTH, c.image_height = HEIGHT, c.input_components = 4, c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, coding.space);
  c.write_Adobe_marker = coding.adobe_marker;
  jpeg_set_quality(&c, JPEG_QUALITY, TRUE);
  for (int i : {0, 3}) {
    c.comp_info[i].h_samp_factor = coding.h_sampling;
    c.comp_info[i].v_samp_factor = coding.v_sampling;
  }
  if (with_metadata) c.optimize_coding = TRUE;  // as tools write them, unlike the results
  jpeg_start_compress(&c, TRUE);
  if (with_metadata) {
    const Bytes profile = cmyk_profile();
    jpeg_write_icc_profile(&c, profile.data(), static_cast<unsigned>(profile.size()));
  }
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPLE *>(&samples[static_cast<size_t>(c.next_scanline) * WIDTH * 4]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(file);
}

// What libjpeg reads of a JPEG, the inks as stored.
struct DecodedJpeg {
  Bytes samples;
  int components = 0;
  J_COLOR_SPACE space = JCS_UNKNOWN;
  bool adobe_marker = false, jfif_marker = false;
  std::vector<int> sampling;  // h and v of each component
  std::vector<unsigned> luma_table;
  Bytes icc;
};

DecodedJpeg decode_jpeg(const std::string &path) {
  DecodedJpeg out;
  FILE *file = std::fopen(path.c_str(), "rb");
  jpeg_decompress_struct d;
  jpeg_error_mgr errors;
  d.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, file);
  jpeg_save_markers(&d, JPEG_APP0 + 2, 0xffff);
  jpeg_read_header(&d, TRUE);
  out.components = d.num_components;
  out.space = d.jpeg_color_space;
  out.adobe_marker = d.saw_Adobe_marker, out.jfif_marker = d.saw_JFIF_marker;
  for (int i = 0; i < d.num_components; ++i) {
    out.sampling.push_back(d.comp_info[i].h_samp_factor);
    out.sampling.push_back(d.comp_info[i].v_samp_factor);
  }
  out.luma_table.assign(d.quant_tbl_ptrs[0]->quantval, d.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
  JOCTET *profile = nullptr;
  unsigned length = 0;
  if (jpeg_read_icc_profile(&d, &profile, &length)) out.icc.assign(profile, profile + length), std::free(profile);
  d.out_color_space = d.num_components == 4 ? JCS_CMYK : d.out_color_space;
  jpeg_start_decompress(&d);
  out.samples.resize(static_cast<size_t>(d.output_width) * d.output_height * d.output_components);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = &out.samples[static_cast<size_t>(d.output_scanline) * d.output_width * d.output_components];
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::fclose(file);
  return out;
}

// An 8-bit CMYK TIFF, as OpenImageIO writes one, with the profile and a
// camera model among its tags.
void write_cmyk_tiff(const std::string &path, const Bytes &samples) {
  OIIO::ImageSpec header(WIDTH, HEIGHT, 4, OIIO::TypeDesc::UINT8);
  header.channelnames = {"C", "M", "Y", "K"};
  header.alpha_channel = -1;
  header.attribute("tiff:ColorSpace", "CMYK");
  header.attribute("Model", "Pell 1");
  const Bytes profile = cmyk_profile();
  header.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, static_cast<int>(profile.size())), profile.data());
  auto out = OIIO::ImageOutput::create(path);
  ASSERT_TRUE(out && out->open(path, header) && out->write_image(OIIO::TypeDesc::UINT8, samples.data()) && out->close());
}

// OpenImageIO's read of a TIFF's inks, unconverted.
struct DecodedTiff {
  Bytes samples;
  OIIO::ImageSpec header;
};

DecodedTiff decode_tiff(const std::string &path) {
  OIIO::ImageSpec config;
  config.attribute("oiio:RawColor", 1);
  auto in = OIIO::ImageInput::open(path, &config);
  DecodedTiff out;
  if (!in) return out;
  out.header = header_of(*in);
  out.samples.resize(out.header.image_pixels() * out.header.nchannels);
  in->read_image(0, 0, 0, out.header.nchannels, OIIO::TypeDesc::UINT8, out.samples.data());
  return out;
}

std::string exif_model(const std::string &path) {
  auto image = Exiv2::ImageFactory::open(path);
  image->readMetadata();
  const auto found = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Model"));
  return found == image->exifData().end() ? std::string() : found->toString();
}

void add_exif_model(const std::string &path) {
  auto image = Exiv2::ImageFactory::open(path);
  image->readMetadata();
  image->exifData()["Exif.Image.Model"] = "Pell 1";
  image->writeMetadata();
}

LayerImage ink_layer(const Bytes &samples) {
  LayerImage image = make_layer_image(WIDTH, HEIGHT, 4);
  std::memcpy(image.bytes.get(), samples.data(), samples.size());
  return image;
}

// A grey mask, dark in a band across the middle.
void write_mask(const std::string &path) {
  Bytes grey(static_cast<size_t>(WIDTH) * HEIGHT);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) grey[static_cast<size_t>(y) * WIDTH + x] = y > 15 && y < 30 ? 20 : 255 - x;
  auto out = OIIO::ImageOutput::create(path);
  ASSERT_TRUE(out && out->open(path, OIIO::ImageSpec(WIDTH, HEIGHT, 1, OIIO::TypeDesc::UINT8)) &&
              out->write_image(OIIO::TypeDesc::UINT8, grey.data()) && out->close());
}

struct RunCase {
  const char *name;
  int32_t method;
  double strength;
  bool masked;
  int32_t correction = CORRECTION_SUBTRACT;
};

const RunCase RUNS[] = {
    {"gauss", METHOD_GAUSS, 100, false},
    {"gauss at strength 0", METHOD_GAUSS, 0, false},
    {"polynome dividing, masked", METHOD_POLYNOME, 100, true, CORRECTION_DIVIDE},
    {"polynome at strength 0, masked", METHOD_POLYNOME, 0, true},
    {"colour match", METHOD_COLOR, 100, false},
    {"colour match at 60, masked", METHOD_COLOR, 60, true},
};

class CmykFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/pellisand-cmyk-XXXXXX";
    folder_ = mkdtemp(folder);
    write_mask(path("mask.png"));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path(const std::string &name) const { return folder_ + "/" + name; }

  BatchOptions options_for(const RunCase &run, const std::string &template_path) const {
    BatchOptions options;
    options.settings.method = run.method;
    options.settings.strength = run.strength;
    options.settings.correction = run.correction;
    options.settings.hp_xsigma = options.settings.hp_ysigma = 8;
    if (run.masked) options.mask_path = path("mask.png");
    if (run.method == METHOD_COLOR) options.template_path = template_path;
    return options;
  }

  // The file through the engine into `target`: its reason when not written.
  static std::string run_engine(const BatchOptions &options, const std::string &input, const std::string &target) {
    FilePlan plan;
    plan.files.push_back({input, target});
    BuiltinEngine engine(options, plan, 1);
    const FileOutcome outcome = engine.process(plan.files[0]);
    return outcome.written ? std::string() : outcome.reason;
  }

  // What the core makes of the inks, as a plug-in call would.
  LayerImage core_result(const BatchOptions &options, const Bytes &layer, const Bytes &templ) const {
    MemoryLayerHost host;
    host.layer = ink_layer(layer);
    if (!options.mask_path.empty()) {
      EXPECT_TRUE(read_mask_file(options.mask_path, WIDTH, HEIGHT, &host.layer_mask).ok);
    }
    if (options.settings.method == METHOD_COLOR) host.template_image = ink_layer(templ);
    const CoreStatus status = run_operation(host, options.settings);
    EXPECT_TRUE(status.ok) << status.message;
    return std::move(host.result);
  }

  std::string folder_;
};

Bytes bytes_of(const LayerImage &image) { return Bytes(image.bytes.get(), image.bytes.get() + image.sample_count()); }

TEST_F(CmykFiles, JpegInksProcessedAndCodedAsRead) {
  const InkCoding codings[] = {
      {"CMYK with Adobe's marker", JCS_CMYK, true},
      {"YCCK, luma and black at 2 x 2", JCS_YCCK, true, 2, 2},
      {"CMYK without Adobe's marker", JCS_CMYK, false},
  };
  for (const InkCoding &coding : codings) {
    const std::string input = path("in.jpg"), templ = path("template.jpg");
    encode_inks(input, coding, inks(0), true);
    add_exif_model(input);
    encode_inks(templ, coding, inks(1), true);
    const DecodedJpeg read = decode_jpeg(input);
    ASSERT_EQ(read.components, 4);
    ASSERT_EQ(read.space, coding.space);
    ASSERT_EQ(read.adobe_marker, coding.adobe_marker);
    const Bytes template_inks = decode_jpeg(templ).samples;
    for (const RunCase &run : RUNS) {
      SCOPED_TRACE(std::string(coding.name) + ", " + run.name);
      const BatchOptions options = options_for(run, templ);
      const std::string target = path("out.jpg");
      std::ofstream(target).put('\0');  // the engine writes over an existing result
      ASSERT_EQ(run_engine(options, input, target), "");
      const LayerImage expected = core_result(options, read.samples, template_inks);
      EXPECT_EQ(bytes_of(expected) == read.samples, run.strength == 0)
          << "strength 0 keeps the inks, any other changes them";
      // The inks the result holds are those libjpeg codes of the core's
      // result at the input's quality, transform and sampling.
      encode_inks(path("expected.jpg"), coding, bytes_of(expected), false);
      const DecodedJpeg result = decode_jpeg(target);
      EXPECT_TRUE(result.samples == decode_jpeg(path("expected.jpg")).samples) << "the inks written differ";
      EXPECT_EQ(result.components, 4);
      EXPECT_EQ(result.space, coding.space);
      EXPECT_EQ(result.adobe_marker, coding.adobe_marker);
      EXPECT_FALSE(result.jfif_marker);
      EXPECT_EQ(result.sampling, read.sampling);
      EXPECT_EQ(result.luma_table, read.luma_table);
      EXPECT_EQ(result.icc, cmyk_profile());
      EXPECT_EQ(exif_model(target), "Pell 1");
    }
  }
}

TEST_F(CmykFiles, TiffInksProcessedAndWrittenAsRead) {
  const std::string input = path("in.tif"), templ = path("template.tif");
  write_cmyk_tiff(input, inks(0));
  write_cmyk_tiff(templ, inks(1));
  ASSERT_TRUE(decode_tiff(input).samples == inks(0)) << "the input holds other inks than were written";
  for (const RunCase &run : RUNS) {
    SCOPED_TRACE(run.name);
    const BatchOptions options = options_for(run, templ);
    const std::string target = path("out.tif");
    std::ofstream(target).put('\0');
    ASSERT_EQ(run_engine(options, input, target), "");
    const LayerImage expected = core_result(options, inks(0), inks(1));
    const DecodedTiff result = decode_tiff(target);
    // Lossless: the result holds the core's inks bit for bit, and at
    // strength 0 the input's.
    EXPECT_TRUE(result.samples == bytes_of(expected)) << "the inks written differ";
    EXPECT_EQ(result.samples == inks(0), run.strength == 0) << "strength 0 keeps the inks, any other changes them";
    EXPECT_EQ(result.header.nchannels, 4);
    EXPECT_EQ(result.header.format, OIIO::TypeDesc::UINT8);
    EXPECT_EQ(result.header.get_int_attribute("tiff:PhotometricInterpretation"), 5);  // separated
    const OIIO::ParamValue *profile = result.header.find_attribute("ICCProfile");
    ASSERT_NE(profile, nullptr);
    const auto *profile_bytes = static_cast<const unsigned char *>(profile->data());
    EXPECT_EQ(Bytes(profile_bytes, profile_bytes + profile->datasize()), cmyk_profile());
    EXPECT_EQ(exif_model(target), "Pell 1");
  }
}

// A template matches only a layer of its own colour model: RGB and alpha
// would have as many channels as four inks.
TEST_F(CmykFiles, TemplateOfAnotherModelRefused) {
  const std::string cmyk = path("inks.jpg"), rgba = path("rgba.tif");
  encode_inks(cmyk, {"CMYK", JCS_CMYK, true}, inks(0), true);
  {
    OIIO::ImageSpec header(WIDTH, HEIGHT, 4, OIIO::TypeDesc::UINT8);
    auto out = OIIO::ImageOutput::create(rgba);
    const Bytes samples = inks(1);
    ASSERT_TRUE(out && out->open(rgba, header) && out->write_image(OIIO::TypeDesc::UINT8, samples.data()) &&
                out->close());
  }
  const RunCase colour{"colour match", METHOD_COLOR, 100, false};
  EXPECT_EQ(run_engine(options_for(colour, rgba), cmyk, path("out.jpg")),
            "the file is a CMYK image and template " + rgba + " is not; inks match only inks");
  EXPECT_EQ(run_engine(options_for(colour, cmyk), rgba, path("out.tif")),
            "template " + cmyk + " is a CMYK image and the file is not; inks match only inks");
}

}  // namespace
