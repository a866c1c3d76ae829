// SPDX-License-Identifier: GPL-3.0-or-later
// The batch tool's own PNG and JPEG readers and its EXIF reading take files
// from anywhere. Input: the first byte chooses the reader (PNG, JPEG, EXIF
// block), the rest is the file. A file is read whole or refused with a
// message; what is read has the shape it says. As in the tool, a file whose
// header asks for more memory than the run has is not read: here, more
// than 16 M samples.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "batch/codecs/file_header.h"
#include "batch/codecs/jpeg_codec.h"
#include "batch/codecs/png_codec.h"
#include "batch/metadata/exif_resolution.h"
#include "fuzz_input.h"

namespace {

// The file in memory, with a path the readers can open.
class MemoryFile {
 public:
  MemoryFile(const uint8_t *data, size_t size) : fd_(memfd_create("image", 0)) {
    FUZZ_CHECK(fd_ >= 0);
    FUZZ_CHECK(write(fd_, data, size) == static_cast<ssize_t>(size));
  }
  ~MemoryFile() { close(fd_); }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  const int fd_;
};

constexpr long long MOST_SAMPLES = 1 << 24;

// The shape the tool weighs before reading, where the header gives one.
bool fits(const std::string &path, bool png, const uint8_t *data, size_t size) {
  FileShape shape;
  const bool jpeg = size >= 2 && data[0] == 0xff && data[1] == 0xd8;
  if (!(png ? read_png_shape(path, &shape) : jpeg && read_file_shape(path, &shape))) return true;
  return shape.width * shape.height * shape.channels <= MOST_SAMPLES;
}

void check_read(const CoreStatus &status, bool declined, const ImageFile &image) {
  if (declined) return;  // left to OpenImageIO, which the tool loads for it
  if (!status.ok) {
    FUZZ_CHECK(!status.message.empty());
    return;
  }
  const LayerImage &pixels = image.pixels;
  FUZZ_CHECK(pixels.width > 0 && pixels.height > 0);
  FUZZ_CHECK(pixels.channels >= 1 && pixels.channels <= 4);
  FUZZ_CHECK(pixels.type == SampleType::BYTES ? pixels.bytes != nullptr : pixels.levels != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const uint8_t reader = data[0] % 3;
  ++data, --size;
  if (reader == 2) {
    ExifResolution resolution;
    read_exif_resolution(data, size, &resolution);
    return 0;
  }
  const MemoryFile file(data, size);
  if (!fits(file.path(), reader == 0, data, size)) return 0;
  ImageFile image;
  bool declined = false;
  const CoreStatus status =
      reader == 0 ? read_png_file(file.path(), &image, &declined) : read_jpeg_file(file.path(), &image, &declined);
  check_read(status, declined, image);
  return 0;
}
