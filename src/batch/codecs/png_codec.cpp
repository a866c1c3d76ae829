// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/codecs/png_codec.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "batch/codecs/sample_levels.h"

namespace {

// libpng reports through callbacks; the first error is kept and the call
// left by longjmp. Warnings (a profile it finds odd) do not stop a read.
struct PngErrors {
  std::string message;
};

void on_error(png_structp png, png_const_charp message) {
  auto *errors = static_cast<PngErrors *>(png_get_error_ptr(png));
  if (errors->message.empty()) errors->message = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// A short file in OpenImageIO's words, which tests and scripts may look for.
void read_from_file(png_structp png, png_bytep data, png_size_t size) {
  if (std::fread(data, 1, size, static_cast<FILE *>(png_get_io_ptr(png))) != size)
    png_error(png, "Read error: hit end of file");
}

struct FileCloser {
  void operator()(FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// libpng's structure for reading or writing and its info, freed together.
template <bool Writing>
class PngStructs {
 public:
  explicit PngStructs(PngErrors *errors)
      : png_(Writing ? png_create_write_struct(PNG_LIBPNG_VER_STRING, errors, on_error, on_warning)
                     : png_create_read_struct(PNG_LIBPNG_VER_STRING, errors, on_error, on_warning)),
        info_(png_ ? png_create_info_struct(png_) : nullptr) {}
  ~PngStructs() {
    if (Writing)
      png_destroy_write_struct(&png_, &info_);
    else
      png_destroy_read_struct(&png_, &info_, nullptr);
  }
  PngStructs(const PngStructs &) = delete;
  PngStructs &operator=(const PngStructs &) = delete;
  bool made() const { return png_ && info_; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_;
  png_infop info_;
};
using PngReader = PngStructs<false>;
using PngWriter = PngStructs<true>;

// Expansion as OpenImageIO asked of libpng: palettes to RGB, grey below 8
// bits to 8, tRNS to an alpha channel; 16-bit samples in the machine's order.
void set_expansion(png_structp png, png_infop info) {
  png_set_expand(png);
  if (png_get_bit_depth(png, info) == 16) png_set_swap(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

bool pixels_per_metre(png_structp png, png_infop info, NativeHeader *header, bool *unitless) {
  png_uint_32 x = 0, y = 0;
  int unit = PNG_RESOLUTION_UNKNOWN;
  if (!png_get_pHYs(png, info, &x, &y, &unit)) return false;
  *unitless = unit != PNG_RESOLUTION_METER;
  header->x_pixels_per_metre = x;
  header->y_pixels_per_metre = y;
  return true;
}

void read_profile(png_structp png, png_infop info, NativeHeader *header) {
  png_charp name = nullptr;
  int method = 0;
  png_bytep profile = nullptr;
  png_uint_32 length = 0;
  if (png_get_iCCP(png, info, &name, &method, &profile, &length)) header->icc_profile.assign(profile, profile + length);
}

// Rows of `row_samples` each, in one buffer: interlaced files need them all.
template <typename Sample>
void point_rows(Sample *samples, size_t row_samples, std::vector<png_bytep> *rows) {
  for (size_t y = 0; y < rows->size(); ++y) (*rows)[y] = reinterpret_cast<png_bytep>(samples + row_samples * y);
}

}  // namespace

CoreStatus read_png_file(const std::string &path, ImageFile *image, bool *declined) {
  *declined = false;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return core_failure("cannot open it");
  PngErrors errors;
  PngReader reader(&errors);
  if (!reader.made()) return core_failure("cannot be read: libpng could not start");
  png_structp png = reader.png();
  png_infop info = reader.info();
  // Whatever longjmp may leave is made before setjmp.
  std::vector<uint16_t> samples16;
  std::vector<png_bytep> rows;
  volatile bool header_read = false;
  if (setjmp(png_jmpbuf(png))) {
    return core_failure(header_read ? "cannot be read whole: " + errors.message : errors.message);
  }
  png_set_read_fn(png, file.get(), read_from_file);
  png_read_info(png, info);
  NativeHeader &header = image->native;
  bool unitless = false;
  header.has_pixels_per_metre = pixels_per_metre(png, info, &header, &unitless);
  if (unitless) {
    *declined = true;
    return CoreStatus{};
  }
  read_profile(png, info, &header);
  set_expansion(png, info);
  header_read = true;
  image->path = path;
  image->format_name = "png";
  image->width = static_cast<int>(png_get_image_width(png, info));
  image->height = static_cast<int>(png_get_image_height(png, info));
  header.channels = png_get_channels(png, info);
  header.bit_depth = png_get_bit_depth(png, info);
  const size_t row_samples = static_cast<size_t>(image->width) * header.channels;
  rows.resize(static_cast<size_t>(image->height));
  // 8-bit files as bytes, as GIMP hands an 8-bit layer to the plug-in;
  // 16-bit ones as levels, written back at 16 bits.
  if (header.bit_depth == 8) {
    image->pixels = make_layer_image(image->width, image->height, header.channels);
    point_rows(image->pixels.bytes.get(), row_samples, &rows);
    png_read_image(png, rows.data());
  } else {
    image->pixels = make_level_image(image->width, image->height, header.channels, false);
    samples16.resize(image->pixels.sample_count());
    point_rows(samples16.data(), row_samples, &rows);
    png_read_image(png, rows.data());
    levels_from_uint16(samples16, image->pixels.levels.get());
  }
  return CoreStatus{};
}

bool read_png_shape(const std::string &path, FileShape *shape) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  PngErrors errors;
  PngReader reader(&errors);
  if (!reader.made() || setjmp(png_jmpbuf(reader.png()))) return false;
  png_set_read_fn(reader.png(), file.get(), read_from_file);
  png_read_info(reader.png(), reader.info());
  set_expansion(reader.png(), reader.info());
  *shape = FileShape{png_get_image_width(reader.png(), reader.info()), png_get_image_height(reader.png(), reader.info()),
                     png_get_channels(reader.png(), reader.info()), png_get_bit_depth(reader.png(), reader.info()) / 8};
  return true;
}

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
  auto *encoded = static_cast<std::vector<unsigned char> *>(png_get_io_ptr(png));
  encoded->insert(encoded->end(), data, data + size);
}

void flush(png_structp) {}

int color_type(int channels) {
  switch (channels) {
    case 1: return PNG_COLOR_TYPE_GRAY;
    case 2: return PNG_COLOR_TYPE_GRAY_ALPHA;
    case 3: return PNG_COLOR_TYPE_RGB;
    default: return PNG_COLOR_TYPE_RGB_ALPHA;
  }
}

// OpenImageIO held the resolution as float dots per inch and wrote back
// their truncated product: 393701 pixels a metre came back as 393700.
png_uint_32 pixels_per_metre_as_written(png_uint_32 read) {
  const float dots_per_inch = static_cast<float>(read) * (2.54f / 100.0f);
  return static_cast<png_uint_32>(dots_per_inch * (100.0f / 2.54f));
}

// The chunks OpenImageIO wrote before the image data: the profile under
// its name for it, a zero offset, and the resolution where the input had one.
void set_header_chunks(png_structp png, png_infop info, const ImageFile &like, const LayerImage &pixels) {
  const NativeHeader &header = like.native;
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height),
               header.bit_depth, color_type(pixels.channels), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!header.icc_profile.empty())
    png_set_iCCP(png, info, "Embedded Profile", PNG_COMPRESSION_TYPE_BASE, header.icc_profile.data(),
                 static_cast<png_uint_32>(header.icc_profile.size()));
  png_set_oFFs(png, info, 0, 0, PNG_OFFSET_PIXEL);
  if (header.has_pixels_per_metre)
    png_set_pHYs(png, info, pixels_per_metre_as_written(header.x_pixels_per_metre),
                 pixels_per_metre_as_written(header.y_pixels_per_metre), PNG_RESOLUTION_METER);
}

}  // namespace

CoreStatus encode_png(const ImageFile &like, const LayerImage &pixels, std::optional<int> level,
                      std::vector<unsigned char> *encoded) {
  const bool sixteen = like.native.bit_depth == 16;
  // Levels of an 8-bit file never reach here: its result is bytes again.
  std::vector<uint16_t> samples16;
  if (sixteen) samples16 = uint16_from_levels(pixels);
  PngErrors errors;
  PngWriter writer(&errors);
  if (!writer.made()) return core_failure("cannot write the result: libpng could not start");
  png_structp png = writer.png();
  png_infop info = writer.info();
  encoded->clear();
  if (setjmp(png_jmpbuf(png))) return core_failure("cannot write the result: " + errors.message);
  png_set_write_fn(png, encoded, append, flush);
  // The Sub filter alone: a 16-bit 12 MP photo took 30 % less time than
  // with libpng's choice among all filters, for a file 1 to 3 % larger.
  // After it, the differences of a photo's neighbours rarely repeat as
  // strings, so run lengths and Huffman codes do what the string search
  // would, without its time. A level keeps zlib's default strategy, as
  // OpenImageIO asked, not libpng's Z_FILTERED (which only levels 4 to 9 feel).
  png_set_compression_level(png, level.value_or(1));
  png_set_compression_strategy(png, level ? Z_DEFAULT_STRATEGY : Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  set_header_chunks(png, info, like, pixels);
  png_write_info(png, info);
  if (sixteen) png_set_swap(png);
  const size_t row_samples = static_cast<size_t>(pixels.width) * pixels.channels;
  for (int y = 0; y < pixels.height; ++y) {
    const void *row = sixteen ? static_cast<const void *>(samples16.data() + row_samples * y)
                              : static_cast<const void *>(pixels.bytes.get() + row_samples * y);
    png_write_row(png, static_cast<png_const_bytep>(row));
  }
  png_write_end(png, nullptr);
  return CoreStatus{};
}
