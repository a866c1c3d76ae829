#include "batch/file_header.h"

#include <OpenImageIO/imageio.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "batch/jpeg_quality.h"

namespace {

bool starts_as_jpeg(const std::string &path) {
  unsigned char start[2] = {0, 0};
  FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  const bool read = std::fread(start, 1, 2, file) == 2;
  std::fclose(file);
  return read && start[0] == 0xff && start[1] == 0xd8;
}

}  // namespace

bool read_file_shape(const std::string &path, FileShape *shape) {
  // OpenImageIO's JPEG reader starts decompressing on opening (a
  // progressive file is decoded whole there): its markers come from libjpeg.
  if (starts_as_jpeg(path)) {
    const std::optional<JpegMarkers> markers = read_jpeg_markers(path);
    if (!markers) return false;
    *shape = FileShape{markers->width, markers->height, markers->components, 1};
    return true;
  }
  std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path);
  if (!in) {
    OIIO::geterror();  // the decoder says it again when the file is read
    return false;
  }
  const OIIO::ImageSpec &header = in->spec();
  *shape = FileShape{header.width, header.height, header.nchannels, static_cast<int>(header.format.size())};
  return true;
}
