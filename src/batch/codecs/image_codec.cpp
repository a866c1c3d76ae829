// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/codecs/image_codec.h"

#include "batch/codecs/file_header.h"
#include "batch/codecs/file_sink.h"
#include "batch/codecs/foreign_codec.h"
#include "batch/codecs/jpeg_codec.h"
#include "batch/codecs/native_format.h"
#include "batch/codecs/png_codec.h"
#include "batch/metadata/kept_metadata.h"
#include "core/planes/channel_conversion.h"

namespace {

// Picks the codec for each read and write. A file's first bytes choose libpng or libjpeg, and what
// neither takes goes to the codec foreign_codec hands out. Writing goes by what reading left in
// the ImageFile: a foreign_header sends the result to that codec again, otherwise format_name
// chooses the encoder.
CoreStatus failure(const std::string &what) { return core_failure(what); }

// PNG and JPEG read here; declined: left to OpenImageIO.
CoreStatus read_native(NativeFormat format, const std::string &path, ImageFile *image, bool *declined) {
  *declined = true;
  // Both readers clear declined on entry and set it again only for files they leave to the other
  // codec, so a failed read comes back with it false.
  if (format == NativeFormat::PNG) return read_png_file(path, image, declined);
  if (format == NativeFormat::JPEG) return read_jpeg_file(path, image, declined);
  return CoreStatus{};
}

CoreStatus read_foreign_mask(const std::string &path, int width, int height, std::vector<float> *weights) {
  std::string error;
  const ForeignCodec *codec = foreign_codec(&error);
  if (!codec) return failure("mask " + path + ": " + error);
  return codec->read_mask(path, width, height, weights);
}

}  // namespace

CoreStatus read_image_file(const std::string &path, ImageFile *image) {
  bool declined = true;
  const CoreStatus status = read_native(native_format_of(path), path, image, &declined);
  // A damaged PNG ends here with its own error and is not tried again. A declined one may have
  // left fields behind, such as the pHYs numbers, so the image is emptied first.
  if (!declined) return status;
  *image = ImageFile{};
  std::string error;
  const ForeignCodec *codec = foreign_codec(&error);
  if (!codec) return failure(error);
  return codec->read_image(path, image);
}

CoreStatus read_mask_file(const std::string &path, int width, int height, std::vector<float> *weights) {
  const NativeFormat format = native_format_of(path);
  FileShape shape;
  // Grey and alpha masks too go to OpenImageIO, which multiplied the alpha in.
  if (format == NativeFormat::NONE || !read_file_shape(path, &shape) || shape.channels == 2)
    return read_foreign_mask(path, width, height, weights);
  // Compared side by side before any pixel is decoded: 800 x 600 does not fit 600 x 800, though
  // the counts agree.
  if (shape.width != width || shape.height != height)
    return failure("mask " + path + " is " + std::to_string(shape.width) + " x " + std::to_string(shape.height) +
                   " pixels, the image it masks " + std::to_string(width) + " x " + std::to_string(height));
  // The shape is taken after expansion, so a palette PNG has 3 channels or more and is refused
  // even if its colours are all grey.
  if (shape.channels > 2) return failure("mask " + path + " is not a grey image");
  ImageFile mask;
  bool declined = true;
  const CoreStatus status = read_native(format, path, &mask, &declined);
  if (declined) return read_foreign_mask(path, width, height, weights);
  if (!status.ok) return failure("mask " + path + " " + status.message);
  // Sized before either branch: one writes through data(), the other takes size() as the number of
  // levels to copy. One weight per pixel is enough because only single-channel masks get this far.
  weights->resize(static_cast<size_t>(width) * height);
  // Bytes become weights exactly as the plug-in turns mask bytes into them.
  if (mask.pixels.type == SampleType::BYTES)
    read_channel(height, weights->data(), width, mask.pixels.bytes.get(), static_cast<size_t>(width), 1, 0);
  else
    weights->assign(mask.pixels.levels.get(), mask.pixels.levels.get() + weights->size());
  return CoreStatus{};
}

CoreStatus write_image_file(const std::string &path, const ImageFile &like, const LayerImage &pixels,
                            const OutputChoices &choices) {
  if (like.foreign_header) {
    std::string error;
    const ForeignCodec *codec = foreign_codec(&error);
    if (!codec) return failure("cannot write the result: " + error);
    return codec->write_image(path, like, pixels, choices);
  }
  std::vector<unsigned char> encoded;
  // An unknown input quality is 0 and gives way to the fallback; an estimate of 85 is used as 85.
  CoreStatus status =
      like.format_name == "png"
          ? encode_png(like, pixels, choices.png_compression, &encoded)
          : encode_jpeg(like, pixels, like.jpeg_quality > 0 ? like.jpeg_quality : choices.fallback_quality, &encoded);
  // Metadata goes into the encoded bytes in memory, so path is not written until encoding and
  // copying have both succeeded.
  if (status.ok) status = copy_input_metadata(like.path, like.format_name, &encoded);
  if (!status.ok) return status;
  const std::string error = write_whole_file(path, encoded.data(), encoded.size());
  if (!error.empty()) return failure("cannot write the result: " + error);
  return CoreStatus{};
}
