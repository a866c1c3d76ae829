// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own PNG and JPEG codecs against OpenImageIO's, which read
// and wrote these files before: for each kind of input, the same pixels
// read, and the same bytes written for them, metadata copy included.
#include <OpenImageIO/oiioversion.h>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "batch/codecs/image_codec.h"
#include "batch/codecs/jpeg_codec.h"
#include "batch/codecs/png_codec.h"
#include "batch/oiio/oiio_image_file.h"

namespace {

using Bytes = std::vector<unsigned char>;

// At these sizes a JPEG's 16x16 units leave 5 columns and 7 rows over, and a 1-bit PNG row fills 4
// bytes and 5 bits of a fifth. Both writers and the mask test use the same two numbers.
constexpr int WIDTH = 37, HEIGHT = 23;  // odd sizes: partial blocks and rows

// A small profile libpng accepts: a header and no tags.
Bytes icc_profile(const char *colour_space) {
  // 128 bytes of header and a 4-byte tag count, which stays zero. Multi-byte numbers in a profile
  // are big-endian, so the size, 132, fits in the last byte of the first four. libpng compares
  // this size with the length it is given and refuses a profile where they differ.
  Bytes p(132, 0);
  p[3] = 132;
  std::memcpy(&p[12], "mntr", 4);
  // Four characters, padded with a space where the name is shorter, hence "RGB " in the callers.
  // libpng refuses a profile whose colour space does not suit the image's colour type, so the
  // caller has to pick the right one.
  std::memcpy(&p[16], colour_space, 4);
  std::memcpy(&p[20], "XYZ ", 4);
  std::memcpy(&p[36], "acsp", 4);
  const unsigned char d50[12] = {0, 0, 0xf6, 0xd6, 0, 1, 0, 0, 0, 0, 0xd3, 0x2d};  // the PCS illuminant
  std::memcpy(&p[68], d50, sizeof d50);
  return p;
}

// A pattern with every level somewhere, differing between channels.
unsigned sample(int x, int y, int c, int bits) {
  // The arithmetic is unsigned, so overflow wraps in a defined way and each run gives the same
  // pattern. The multiplication comes before the shift, which drops the lowest bits, the least
  // mixed ones of a product. The mask in the return then keeps `bits` bits: 4 give levels 0 to 15,
  // 16 give 0 to 65535.
  const unsigned v = (x * 7919u + y * 104729u + c * 31337u) * 2654435761u >> 7;
  return v & ((1u << bits) - 1);
}

// One PNG to write. The cases fill it by position and stop at the last field they need, so a new
// field belongs at the end, with a default that leaves the older cases as they are.
struct PngCase {
  const char *name;
  int color_type;
  int bit_depth;
  bool trns = false;
  bool interlaced = false;
  bool icc = false;
  // Pixels per metre. x_ppm alone decides whether the chunk is written; y_ppm just goes along with
  // it.
  png_uint_32 x_ppm = 0, y_ppm = 0;  // no pHYs when 0
  bool gamma_and_srgb = false;
  bool text = false;
};

// Builds the file with libpng directly, so that neither codec under test has a hand in its own
// input. Everything set on `info` has to be there before png_write_info, which writes the chunks
// that precede the pixels.
void write_png(const std::string &path, const PngCase &c) {
  FILE *file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, WIDTH, HEIGHT, c.bit_depth, c.color_type,
               c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const bool palette = c.color_type == PNG_COLOR_TYPE_PALETTE;
  std::vector<png_color> colours(16);
  // With i up to 15 the channels reach 240, 60 and 75 and so stay within a byte. No two entries
  // are alike, so a wrong index shows up as a wrong colour.
  for (int i = 0; i < 16; ++i) colours[i] = {png_byte(i * 16), png_byte(255 - i * 13), png_byte(i * 5)};
  if (palette) png_set_PLTE(png, info, colours.data(), 16);
  // Four alphas for sixteen colours: PNG takes palette entries beyond the end of tRNS as opaque,
  // so entries 4 to 15 test that default.
  std::vector<png_byte> alphas = {0, 64, 128, 200};
  png_color_16 key{};
  // For grey and RGB images tRNS names one transparent colour instead. Green and blue stay 0 from
  // the initialisation, so the key is level 1 in grey files and (1, 0, 0) in RGB ones.
  key.gray = key.red = 1;
  if (c.trns) png_set_tRNS(png, info, palette ? alphas.data() : nullptr, palette ? 4 : 0, palette ? nullptr : &key);
  // Palette images carry the colour bit too, so they count as colour here and would get an RGB
  // profile.
  const bool grey = (c.color_type & PNG_COLOR_MASK_COLOR) == 0;
  if (c.icc) {
    const Bytes profile = icc_profile(grey ? "GRAY" : "RGB ");
    png_set_iCCP(png, info, "pellisand", 0, profile.data(), static_cast<png_uint_32>(profile.size()));
  }
  if (c.x_ppm) png_set_pHYs(png, info, c.x_ppm, c.y_ppm, PNG_RESOLUTION_METER);
  if (c.gamma_and_srgb) png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  std::vector<png_text> texts(2);
  if (c.text) {
    // One plain tEXt entry and one iTXt entry, whose text is UTF-8 beyond ASCII, so both kinds of
    // text chunk are in the input.
    texts[0] = {PNG_TEXT_COMPRESSION_NONE, const_cast<char *>("Title"), const_cast<char *>("Dunes"), 5, 0, nullptr, nullptr};
    texts[1] = {PNG_ITXT_COMPRESSION_NONE, const_cast<char *>("Comment"), const_cast<char *>("D\xc3\xbcnen"), 0, 7,
                const_cast<char *>(""), const_cast<char *>("")};
    png_set_text(png, info, texts.data(), 2);
  }
  png_write_info(png, info);
  const int channels = palette ? 1 : png_get_channels(png, info);
  // Palette samples are indices. Four bits keep them at 0 to 15, inside the 16 entries set above,
  // although the file stores them in 8 bits.
  const int bits = palette ? 4 : c.bit_depth;
  // Rounded up to whole bytes by libpng: 37 pixels take 5 bytes at 1 bit, 10 at 2 bits and 19 at 4
  // bits. The buffer starts at zero because the packed case below ORs its samples in.
  const size_t row_bytes = png_get_rowbytes(png, info);
  std::vector<png_byte> image(row_bytes * HEIGHT, 0);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      for (int ch = 0; ch < channels; ++ch) {
        const unsigned v = sample(x, y, ch, bits);
        png_byte *row = &image[row_bytes * y];
        if (c.bit_depth == 16) {
          // PNG stores 16-bit samples high byte first, whatever the machine's own order.
          row[(x * channels + ch) * 2] = v >> 8, row[(x * channels + ch) * 2 + 1] = v & 255;
        } else if (c.bit_depth == 8) {
          row[x * channels + ch] = static_cast<png_byte>(v);
        } else {  // packed, one channel
          // The leftmost pixel sits in the highest bits. At 2 bits, x = 5 goes to byte 1 with a
          // shift of 8 - 2 * (1 + 1) = 4, so it fills bits 5 and 4, after x = 4 in bits 7 and 6.
          const int per_byte = 8 / c.bit_depth, shift = 8 - c.bit_depth * (x % per_byte + 1);
          row[x / per_byte] |= static_cast<png_byte>(v << shift);
        }
      }
  std::vector<png_bytep> rows(HEIGHT);
  for (int y = 0; y < HEIGHT; ++y) rows[y] = &image[row_bytes * y];
  // Takes the whole image at once and makes the seven Adam7 passes itself when the file is
  // interlaced, so the pixels are laid out the same way in both cases.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// One JPEG to write, filled by position like PngCase. The sampling factors are those of the first
// component: for colour files 2x2 gives 4:2:0, 2x1 gives 4:2:2 and 1x1 gives 4:4:4.
struct JpegCase {
  const char *name;
  int components;
  int quality;
  bool progressive = false;
  int h_sampling = 2, v_sampling = 2;
  bool icc = false;
  // As in a JFIF header: unit 0 makes the two densities a bare aspect ratio, 1 means dots per inch
  // and 2 dots per centimetre.
  int density_unit = 0, x_density = 1, y_density = 1;
  bool exif = false;
};

// Without a JFIF header where `jfif` is false, as cameras write them.
void write_jpeg(const std::string &path, const JpegCase &j, bool jfif = true) {
  FILE *file = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct c;
  jpeg_error_mgr errors;
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, file);
  c.image_width = WIDTH, c.image_height = HEIGHT, c.input_components = j.components;
  c.in_color_space = j.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Needs in_color_space, set just before, and resets the other parameters. Quality, JFIF header,
  // progression, sampling and density therefore have to come after it, or they would fall back to
  // libjpeg's defaults.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, j.quality, TRUE);
  c.write_JFIF_header = jfif;
  if (j.progressive) jpeg_simple_progression(&c);
  c.optimize_coding = TRUE;  // as cameras and tools write them, unlike the results
  // The other components keep the 1x1 that the defaults give them, so changing the first alone
  // sets the chroma subsampling.
  c.comp_info[0].h_samp_factor = j.h_sampling, c.comp_info[0].v_samp_factor = j.v_sampling;
  c.density_unit = static_cast<UINT8>(j.density_unit), c.X_density = static_cast<UINT16>(j.x_density);
  c.Y_density = static_cast<UINT16>(j.y_density);
  jpeg_start_compress(&c, TRUE);
  if (j.icc) {
    const Bytes profile = icc_profile(j.components == 1 ? "GRAY" : "RGB ");
    // The profile goes into APP2 markers, which libjpeg accepts only between jpeg_start_compress
    // and the first scanline.
    jpeg_write_icc_profile(&c, profile.data(), static_cast<unsigned>(profile.size()));
  }
  std::vector<JSAMPLE> row(static_cast<size_t>(WIDTH) * j.components);
  // jpeg_write_scanlines advances next_scanline, which serves as both the loop counter and the y
  // of the pattern.
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < WIDTH; ++x)
      for (int ch = 0; ch < j.components; ++ch) row[x * j.components + ch] = sample(x, c.next_scanline, ch, 8);
    JSAMPROW rows = row.data();
    jpeg_write_scanlines(&c, &rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(file);
  if (j.exif) {
    // Exiv2 rewrites the finished file by its path, so this has to wait until libjpeg has flushed
    // and closed it. XResolution is 180 here, while the case that uses it has a JFIF density of
    // 72: the two sources disagree, and both readers must settle it alike.
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Image.Model"] = "Pell 1";
    exif["Exif.Image.XResolution"] = Exiv2::URational(180, 1);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(800);
    image->setExifData(exif);
    image->writeMetadata();
  }
}

// A camera's EXIF block: the image's resolution in the first directory
// (tags absent where empty), the thumbnail's another in the second, camera
// tags around them.
struct CameraCase {
  const char *name;
  Exiv2::ByteOrder order;
  // Rationals as EXIF stores them, numerator and denominator, so that a case can hold 145/2 or 1/3
  // exactly. Either one can be absent without the other.
  std::optional<Exiv2::URational> x, y;
  // EXIF counts its units differently from JFIF: 1 is none, 2 is inch and 3 is centimetre.
  int unit = -1;                               // no ResolutionUnit when -1
  int jfif_unit = -1, jfif_x = 1, jfif_y = 1;  // no JFIF header when -1
};

void write_camera_jpeg(const std::string &path, const CameraCase &c) {
  // jfif_unit does two jobs: its sign decides whether there is a header, and its value is the unit
  // in it. The -1 is raised to 0 because the density unit is an unsigned byte; without a header
  // that 0 is not written.
  write_jpeg(path, {c.name, 3, 92, false, 2, 2, false, std::max(c.jfif_unit, 0), c.jfif_x, c.jfif_y}, c.jfif_unit >= 0);
  auto image = Exiv2::ImageFactory::open(path);
  image->readMetadata();
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "Pell";
  exif["Exif.Image.Model"] = "Pell 1";
  exif["Exif.Image.Orientation"] = uint16_t(1);
  if (c.x) exif["Exif.Image.XResolution"] = *c.x;
  if (c.y) exif["Exif.Image.YResolution"] = *c.y;
  if (c.unit >= 0) exif["Exif.Image.ResolutionUnit"] = uint16_t(c.unit);
  exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
  exif["Exif.Photo.FocalPlaneXResolution"] = Exiv2::URational(4000, 1);
  // Values that no case gives the image itself. A reader that let the second directory override
  // the first would come out with 96 by 48 per centimetre.
  exif["Exif.Thumbnail.XResolution"] = Exiv2::URational(96, 1);
  exif["Exif.Thumbnail.YResolution"] = Exiv2::URational(48, 1);
  exif["Exif.Thumbnail.ResolutionUnit"] = uint16_t(3);
  // Must precede writeMetadata, which encodes the tags in the byte order set on the image.
  image->setByteOrder(c.order);
  image->setExifData(exif);
  image->writeMetadata();
}

Bytes contents(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators copy raw bytes, where istream_iterator would skip those that look like
  // white space. A file that cannot be opened gives an empty vector.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Exact equality, without tolerance. Shape and type are compared first, so that one sample count
// holds for both buffers. Float levels are compared by their bits, so 0.0 and -0.0 count as
// different.
bool same_samples(const LayerImage &a, const LayerImage &b) {
  if (a.width != b.width || a.height != b.height || a.channels != b.channels || a.type != b.type) return false;
  if (a.type == SampleType::BYTES) return std::memcmp(a.bytes.get(), b.bytes.get(), a.sample_count()) == 0;
  return std::memcmp(a.levels.get(), b.levels.get(), a.sample_count() * sizeof(float)) == 0;
}

// Gives each test a folder of its own for inputs and results, removed afterwards even when an
// assertion has ended the test early.
class CodecAgreement : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/pellisand-codecs-XXXXXX";
    folder_ = mkdtemp(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path(const std::string &name) const { return folder_ + "/" + name; }

  // Both readers on `input`, then both writers on what each read.
  void expect_agreement(const std::string &input, bool png, const OutputChoices &choices) {
    ImageFile native, oiio;
    // Starts as true, so the check below passes only if the reader clears it. A declined file must
    // stop the case, since the native codec would then not have been tested at all.
    bool declined = true;
    const CoreStatus read = png ? read_png_file(input, &native, &declined) : read_jpeg_file(input, &native, &declined);
    ASSERT_FALSE(declined);
    ASSERT_TRUE(read.ok) << read.message;
    const CoreStatus oiio_read = oiio_read_image_file(input, &oiio);
    ASSERT_TRUE(oiio_read.ok) << oiio_read.message;
    EXPECT_EQ(native.format_name, oiio.format_name);
    EXPECT_EQ(native.jpeg_quality, oiio.jpeg_quality);
    EXPECT_TRUE(same_samples(native.pixels, oiio.pixels)) << "pixels differ";
    const std::string ours = input + ".ours", theirs = input + ".theirs";
    // Opening also truncates: the PNG test reuses the same names for three compression levels, and
    // no result of an earlier level must survive. Both temporary streams close at the semicolon,
    // before the writers open the files.
    std::ofstream(ours).put('\0'), std::ofstream(theirs).put('\0');  // the writers take existing files
    // Each writer gets the image its own reader produced, so a difference in the metadata read
    // also shows up in the bytes written.
    const CoreStatus wrote = write_image_file(ours, native, native.pixels, choices);
    ASSERT_TRUE(wrote.ok) << wrote.message;
    const CoreStatus oiio_wrote = oiio_write_image_file(theirs, oiio, oiio.pixels, choices);
    ASSERT_TRUE(oiio_wrote.ok) << oiio_wrote.message;
    if (!OPENIMAGEIO_WRITES_AS_OURS) {
      // Both results are read back with the same reader, so that a difference can only come from
      // the writers.
      ImageFile ours_back, theirs_back;
      ASSERT_TRUE(oiio_read_image_file(ours, &ours_back).ok);
      ASSERT_TRUE(oiio_read_image_file(theirs, &theirs_back).ok);
      EXPECT_TRUE(same_samples(ours_back.pixels, theirs_back.pixels)) << "the pixels written differ";
      return;
    }
    EXPECT_TRUE(contents(ours) == contents(theirs)) << "the files written differ";
  }

  // The codecs write what OpenImageIO 2.4, Debian 12's, wrote. Later ones
  // write a JPEG's aspect ratio otherwise, and 3 adds sRGB, gAMA and cHRM
  // chunks of its own to every PNG, so there the pixels alone must agree.
  static constexpr bool OPENIMAGEIO_WRITES_AS_OURS = OIIO_VERSION < 20500;

  std::string folder_;
};

TEST_F(CodecAgreement, PngFilesReadAndWrittenAlike) {
  // Resolutions are per metre: 11811 * 0.0254 is about 300 dpi, 7874 about 200 and 393701 about
  // 10000. "phys-odd" sets 12345 against 1, an extreme aspect ratio.
  const PngCase cases[] = {
      {"grey8", PNG_COLOR_TYPE_GRAY, 8},
      {"grey16", PNG_COLOR_TYPE_GRAY, 16},
      {"grey-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"grey-alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
      {"rgb8", PNG_COLOR_TYPE_RGB, 8},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16},
      {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
      {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8},
      {"palette-trns", PNG_COLOR_TYPE_PALETTE, 8, true},
      {"grey1", PNG_COLOR_TYPE_GRAY, 1},
      {"grey2", PNG_COLOR_TYPE_GRAY, 2},
      {"grey4", PNG_COLOR_TYPE_GRAY, 4},
      {"grey-trns", PNG_COLOR_TYPE_GRAY, 8, true},
      {"rgb-trns", PNG_COLOR_TYPE_RGB, 8, true},
      {"rgb16-trns", PNG_COLOR_TYPE_RGB, 16, true},
      {"interlaced", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"interlaced16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, true},
      {"icc-rgb", PNG_COLOR_TYPE_RGB, 8, false, false, true},
      {"icc-grey16", PNG_COLOR_TYPE_GRAY, 16, false, false, true},
      {"phys-2835", PNG_COLOR_TYPE_RGB, 8, false, false, false, 2835, 2835},
      {"phys-300x200dpi", PNG_COLOR_TYPE_RGB, 8, false, false, false, 11811, 7874},
      {"phys-odd", PNG_COLOR_TYPE_RGB, 8, false, false, false, 12345, 1},
      {"phys-large", PNG_COLOR_TYPE_RGB, 8, false, false, false, 393701, 39371},
      {"gamma-srgb", PNG_COLOR_TYPE_RGB, 8, false, false, false, 0, 0, true},
      {"text", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true, 3780, 3780, true, true},
  };
  for (const PngCase &c : cases)
    for (int compression : {1, 0, 9}) {
      SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(compression));
      const std::string input = path(std::string(c.name) + ".png");
      write_png(input, c);
      expect_agreement(input, true, OutputChoices{90, compression});
    }
}

TEST_F(CodecAgreement, JpegFilesReadAndWrittenAlike) {
  // The centimetre case comes to 118 * 2.54, about 300 dpi, by 59 * 2.54, about 150. In the
  // unitless cases the densities are a ratio, including 300:300, which is 1:1 and no 300 dpi, and
  // 0:5, which has no usable ratio.
  const JpegCase cases[] = {
      {"grey", 1, 90},
      {"grey-q30", 1, 30},
      {"rgb-420", 3, 90},
      {"rgb-422-q75", 3, 75, false, 2, 1},
      {"rgb-444-q98", 3, 98, false, 1, 1},
      {"progressive", 3, 85, true},
      {"progressive-grey", 1, 60, true},
      {"icc", 3, 90, false, 2, 2, true},
      {"density-inch", 3, 90, false, 2, 2, false, 1, 300, 300},
      {"density-cm", 3, 80, false, 1, 1, false, 2, 118, 59},
      {"exif-with-density", 3, 90, false, 2, 2, true, 1, 72, 72, true},
      {"unitless-2-1", 3, 90, false, 2, 2, false, 0, 2, 1},
      {"unitless-1-3", 3, 90, false, 2, 2, false, 0, 1, 3},
      {"unitless-1-16", 3, 90, false, 2, 2, false, 0, 1, 16},  // 4.5 rounded
      {"unitless-3-2", 3, 90, false, 2, 2, false, 0, 3, 2},
      {"unitless-300-300", 3, 90, false, 2, 2, false, 0, 300, 300},
      {"unitless-0-5", 3, 90, false, 2, 2, false, 0, 0, 5},
  };
  for (const JpegCase &j : cases) {
    SCOPED_TRACE(j.name);
    const std::string input = path(std::string(j.name) + ".jpg");
    write_jpeg(input, j);
    expect_agreement(input, false, OutputChoices{});
  }
}

TEST_F(CodecAgreement, CameraJpegsReadAndWrittenAlike) {
  using R = Exiv2::URational;
  const auto le = Exiv2::littleEndian, be = Exiv2::bigEndian;
  // Where the unit is left out, the tag is absent; "300-unit-none" writes the tag with value 1
  // instead. 70000 exceeds the 65535 a JFIF density can hold, and 145/2 and 7201/100 are no whole
  // numbers. The last five cases add a JFIF header whose density differs from the EXIF resolution.
  const CameraCase cases[] = {
      {"72-inch", le, R(72, 1), R(72, 1), 2},
      {"300-inch-big-endian", be, R(300, 1), R(300, 1), 2},
      {"350-cm", le, R(350, 1), R(350, 1), 3},
      {"72-no-unit-big-endian", be, R(72, 1), R(72, 1)},
      {"300-unit-none", le, R(300, 1), R(300, 1), 1},
      {"72.5", le, R(145, 2), R(145, 2), 2},
      {"72.01", be, R(7201, 100), R(7201, 100), 2},
      {"zero", le, R(0, 1), R(0, 1), 2},
      {"unit-alone", be, std::nullopt, std::nullopt, 2},
      {"no-resolution", le, std::nullopt, std::nullopt},
      {"x-alone", le, R(300, 1), std::nullopt, 2},
      {"y-alone", be, std::nullopt, R(200, 1), 3},
      {"x-zero", le, R(0, 1), R(300, 1), 2},
      {"unequal", le, R(300, 1), R(200, 1), 2},
      {"beyond-16-bits", be, R(70000, 1), R(70000, 1), 2},
      {"a-third", le, R(1, 3), R(1, 3), 2},
      {"a-half", le, R(1, 2), R(1, 2), 2},  // OpenImageIO's rational for it: 1/0
      {"unitless-jfif", le, R(300, 1), R(300, 1), 2, 0, 1, 1},
      {"unitless-jfif-300", le, R(72, 1), R(72, 1), 2, 0, 300, 300},
      {"unitless-jfif-2-1", be, R(300, 1), R(200, 1), 2, 0, 2, 1},
      {"unitless-jfif-3-2", le, R(300, 1), R(300, 1), 2, 0, 3, 2},
      {"inch-jfif", le, R(300, 1), R(300, 1), 3, 1, 72, 72},
  };
  for (const CameraCase &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = path(std::string(c.name) + ".jpg");
    write_camera_jpeg(input, c);
    expect_agreement(input, false, OutputChoices{});
  }
}

// Files whose resolution OpenImageIO read in ways not known here.
TEST_F(CodecAgreement, UnknownResolutionsLeftToOpenImageIO) {
  const std::string no_denominator = path("no-denominator.jpg"), short_resolution = path("short.jpg"),
                    xmp = path("xmp.jpg");
  // A denominator of zero, unlike the "zero" case above, whose 0/1 is a valid rational.
  write_camera_jpeg(no_denominator, {"no-denominator", Exiv2::littleEndian, Exiv2::URational(72, 0), Exiv2::URational(72, 0), 2});
  // Both resolutions are left out here, so that the block below can add XResolution with another
  // type.
  write_camera_jpeg(short_resolution, {"short", Exiv2::littleEndian, std::nullopt, std::nullopt, 2});
  {
    auto image = Exiv2::ImageFactory::open(short_resolution);
    image->readMetadata();
    // The type of the assigned value decides the type stored: a uint16_t makes the tag a SHORT,
    // where EXIF defines a RATIONAL.
    image->exifData()["Exif.Image.XResolution"] = uint16_t(300);
    image->writeMetadata();
  }
  // Written without a JFIF header and with no EXIF, so the XMP property added below is the only
  // resolution in the file.
  write_jpeg(xmp, {"xmp", 3, 90}, false);
  {
    auto image = Exiv2::ImageFactory::open(xmp);
    image->readMetadata();
    image->xmpData()["Xmp.tiff.XResolution"] = "300/1";
    image->writeMetadata();
  }
  const std::string inch_zero = path("inch-zero.jpg"), cm_one = path("cm-one.jpg");
  // Zero density with a real unit, unlike "unitless-0-5", which the reader has to accept.
  write_jpeg(inch_zero, {"inch-zero", 3, 90, false, 2, 2, false, 1, 0, 0});
  write_jpeg(cm_one, {"cm-one", 3, 90, false, 2, 2, false, 2, 1, 1});
  for (const std::string &file : {no_denominator, short_resolution, xmp, inch_zero, cm_one}) {
    SCOPED_TRACE(file);
    ImageFile image;
    // Starts as false here, the reverse of expect_agreement, so the reader has to set it.
    // Declining is no failure: the status stays ok, and the flag alone tells the caller to use the
    // other reader.
    bool declined = false;
    ASSERT_TRUE(read_jpeg_file(file, &image, &declined).ok);
    EXPECT_TRUE(declined);
  }
}

TEST_F(CodecAgreement, MasksReadAlike) {
  const std::string grey8 = path("mask8.png"), grey16 = path("mask16.png"), jpeg = path("mask.jpg");
  write_png(grey8, {"mask8", PNG_COLOR_TYPE_GRAY, 8});
  // Interlaced as well as 16 bits deep, so one file covers both for masks.
  write_png(grey16, {"mask16", PNG_COLOR_TYPE_GRAY, 16, false, true});
  write_jpeg(jpeg, {"mask", 1, 90});
  for (const std::string &mask : {grey8, grey16, jpeg}) {
    SCOPED_TRACE(mask);
    std::vector<float> ours, theirs;
    ASSERT_TRUE(read_mask_file(mask, WIDTH, HEIGHT, &ours).ok);
    ASSERT_TRUE(oiio_read_mask_file(mask, WIDTH, HEIGHT, &theirs).ok);
    // Floats compared exactly: both readers must scale 8-bit and 16-bit levels to the same values,
    // down to the last bit.
    EXPECT_TRUE(ours == theirs);
    // One column more than the file has, 38 against 37, to make the size check fail. The wording
    // must match, since users see it whichever reader is used.
    const CoreStatus wrong_size = read_mask_file(mask, WIDTH + 1, HEIGHT, &ours);
    EXPECT_EQ(wrong_size.message, oiio_read_mask_file(mask, WIDTH + 1, HEIGHT, &theirs).message);
  }
}

TEST_F(CodecAgreement, DamagedFilesFailAsBefore) {
  const std::string png = path("cut.png"), jpeg = path("cut.jpg"), progressive = path("cut-progressive.jpg");
  write_png(png, {"cut", PNG_COLOR_TYPE_RGB, 8});
  write_jpeg(jpeg, {"cut", 3, 90});
  write_jpeg(progressive, {"cut-progressive", 3, 90, true});
  for (const std::string &file : {png, jpeg, progressive}) {
    SCOPED_TRACE(file);
    // Has to be read before the next line, where opening the stream empties the file. Half the
    // bytes leave the headers of these small files in place and break off in the pixel data.
    const Bytes whole = contents(file);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(whole.data()), whole.size() / 2);
    ImageFile ours, theirs;
    const CoreStatus native = read_image_file(file, &ours), oiio = oiio_read_image_file(file, &theirs);
    EXPECT_FALSE(native.ok);
    EXPECT_FALSE(oiio.ok);
    // OpenImageIO 2.5 adds where it gave up ("... in png reader").
    EXPECT_EQ(oiio.message.rfind(native.message, 0), 0u) << native.message << " | " << oiio.message;
    EXPECT_EQ(native.message.rfind("cannot be read whole: ", 0), 0u) << native.message;
  }
}

}  // namespace
