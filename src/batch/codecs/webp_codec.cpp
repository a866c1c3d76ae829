// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/codecs/webp_codec.h"

#include <webp/decode.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Encodes 8-bit pixels as a lossless WebP in memory, and decodes a WebP file into a buffer the
// caller has already sized, both through libwebp's C interface. With a colour profile, encoding
// takes two steps: the picture is compressed into a plain WebP, then add_profile rebuilds that
// file with the profile chunk in it. The deleters let unique_ptr release what libwebp allocated on
// each early return.
struct PictureFree {
  void operator()(WebPPicture *picture) const { WebPPictureFree(picture); }
};
struct WriterClear {
  void operator()(WebPMemoryWriter *writer) const { WebPMemoryWriterClear(writer); }
};
struct MuxDelete {
  void operator()(WebPMux *mux) const { WebPMuxDelete(mux); }
};

// The profile in an ICCP chunk, which the encoder cannot write itself.
CoreStatus add_profile(const std::vector<unsigned char> &icc, std::vector<unsigned char> *encoded) {
  const WebPData image = {encoded->data(), encoded->size()};
  // The 1 makes the mux copy the image data, so it does not depend on *encoded, which is
  // overwritten below.
  const std::unique_ptr<WebPMux, MuxDelete> mux(WebPMuxCreate(&image, 1));
  const WebPData profile = {icc.data(), icc.size()};
  WebPData assembled = {nullptr, 0};
  if (!mux || WebPMuxSetChunk(mux.get(), "ICCP", &profile, 1) != WEBP_MUX_OK ||
      WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK)
    return core_failure("cannot write the result: libwebp could not add its colour profile");
  // The assembled file is in memory that libwebp allocated, so it is copied out before
  // WebPDataClear frees it. On a failure above, *encoded still holds the file without its profile.
  encoded->assign(assembled.bytes, assembled.bytes + assembled.size);
  WebPDataClear(&assembled);
  return CoreStatus{};
}

}  // namespace

CoreStatus encode_lossless_webp(const LayerImage &pixels, const std::vector<unsigned char> &icc,
                                std::vector<unsigned char> *encoded) {
  if (pixels.type != SampleType::BYTES || (pixels.channels != 3 && pixels.channels != 4))
    return core_failure("cannot write the result: a lossless WebP holds 8-bit RGB or RGBA only");
  WebPConfig config;
  // Level 6 is cwebp's own default for -lossless.
  if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 6))
    return core_failure("cannot write the result: this libwebp does not match the one built against");
  // Without this the encoder may change the colour of fully transparent pixels to compress better.
  config.exact = 1;
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return core_failure("cannot write the result: libwebp could not start");
  // The picture itself lives on the stack: the deleter frees only the buffers libwebp hangs on it.
  const std::unique_ptr<WebPPicture, PictureFree> owned(&picture);
  // Must be set before the import, which would otherwise convert to YUV with halved chroma and
  // lose samples.
  picture.use_argb = 1;
  picture.width = pixels.width;
  picture.height = pixels.height;
  // Bytes per row, without padding: 100 RGBA pixels take 400.
  const int stride = pixels.width * pixels.channels;
  const bool imported = pixels.channels == 4 ? WebPPictureImportRGBA(&picture, pixels.bytes.get(), stride)
                                             : WebPPictureImportRGB(&picture, pixels.bytes.get(), stride);
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  const std::unique_ptr<WebPMemoryWriter, WriterClear> written(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  // A failed import is reported here too, and the encoder is then not run.
  if (!imported || !WebPEncode(&config, &picture))
    return core_failure("cannot write the result: libwebp failed (error " + std::to_string(picture.error_code) + ")");
  encoded->assign(writer.mem, writer.mem + writer.size);
  return icc.empty() ? CoreStatus{} : add_profile(icc, encoded);
}

CoreStatus decode_webp_rgba(const std::string &path, LayerImage *pixels) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, which WebPGetInfo refuses.
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int width = 0, height = 0;
  // The size must match before decoding, because libwebp writes width * 4 * height bytes into the
  // caller's buffer: 200 for 10 by 5 pixels.
  if (!WebPGetInfo(file.data(), file.size(), &width, &height) || width != pixels->width ||
      height != pixels->height || pixels->channels != 4 || pixels->type != SampleType::BYTES)
    return core_failure("cannot be read whole: libwebp does not read it as OpenImageIO did");
  const int stride = width * 4;
  if (!WebPDecodeRGBAInto(file.data(), file.size(), pixels->bytes.get(), static_cast<size_t>(stride) * height, stride))
    return core_failure("cannot be read whole: libwebp could not decode it");
  return CoreStatus{};
}
