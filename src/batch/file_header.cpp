#include "batch/file_header.h"

#include <OpenImageIO/imageio.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "batch/jpeg_quality.h"

namespace {

// A JPEG's markers, from the file opened once: nothing when it is no JPEG
// (or cannot be opened), an empty marker set when libjpeg refuses them.
std::optional<std::optional<JpegMarkers>> jpeg_markers_of(const std::string &path) {
  FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  unsigned char start[2] = {0, 0};
  std::optional<std::optional<JpegMarkers>> markers;
  if (std::fread(start, 1, 2, file) == 2 && start[0] == 0xff && start[1] == 0xd8) {
    std::rewind(file);
    markers = read_jpeg_markers(file);
  }
  std::fclose(file);
  return markers;
}

}  // namespace

bool read_file_shape(const std::string &path, FileShape *shape) {
  // OpenImageIO's JPEG reader starts decompressing on opening (a
  // progressive file is decoded whole there): its markers come from libjpeg.
  if (const std::optional<std::optional<JpegMarkers>> jpeg = jpeg_markers_of(path)) {
    const std::optional<JpegMarkers> &markers = *jpeg;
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
