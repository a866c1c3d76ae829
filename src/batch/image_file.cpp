/*
 * Reads images and masks through OpenImageIO and writes results back as the kind of file they came
 * from. read_image_file fills an ImageFile with the format name, header and pixels, and
 * write_image_file takes that ImageFile as its pattern, so it depends on an earlier read. Image
 * data of 8 bits stays bytes on the way in and out, and every other depth travels as floats.
 * Failures come back as a CoreStatus, and the output may then be partly filled.
 */
#include "batch/image_file.h"

#include <memory>

#include "batch/jpeg_quality.h"
#include "planes/channel_conversion.h"

namespace {

CoreStatus failure(const std::string &what) { return core_failure(what); }

// When opening failed there is no reader to ask, so the message comes from the library's global
// error.
std::string library_error(std::unique_ptr<OIIO::ImageInput> *in) {
  std::string message = *in ? (*in)->geterror() : OIIO::geterror();
  if (message.empty()) message = "not an image file that can be read";
  return message;
}

// GIMP keeps alpha unassociated; OpenImageIO would multiply it in.
OIIO::ImageSpec unassociated_config() {
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  return config;
}

}  // namespace

CoreStatus read_image_file(const std::string &path, ImageFile *image) {
  const OIIO::ImageSpec config = unassociated_config();
  std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path, &config);
  if (!in) return failure(library_error(&in));
  image->format_name = in->format_name();
  image->spec = in->spec();
  const OIIO::ImageSpec &spec = image->spec;
  // Moving to a second image succeeds only if there is one. The reader has to return to the first
  // before the pixels are read.
  if (in->seek_subimage(1, 0))
    return failure("holds several images; the built-in engine reads files of one (try --gimp)");
  in->seek_subimage(0, 0);
  if (spec.nchannels < 1 || spec.nchannels > 4)
    return failure("has " + std::to_string(spec.nchannels) + " channels; grey, RGB and either with alpha are supported");
  // 8-bit files as bytes, as GIMP hands an 8-bit layer to the plug-in;
  // every other depth as float levels (0..1 for integer depths), written
  // back at the file's own depth.
  if (spec.format == OIIO::TypeDesc::UINT8) {
    image->pixels = make_layer_image(spec.width, spec.height, spec.nchannels);
    if (!in->read_image(0, 0, 0, spec.nchannels, OIIO::TypeDesc::UINT8, image->pixels.bytes.get()))
      return failure(library_error(&in));
  } else {
    image->pixels = make_level_image(spec.width, spec.height, spec.nchannels, spec.format.is_floating_point());
    if (!in->read_image(0, 0, 0, spec.nchannels, OIIO::TypeDesc::FLOAT, image->pixels.levels.get()))
      return failure(library_error(&in));
  }
  // 0 stands for unknown and makes write_image_file use its fallback quality.
  if (image->format_name == "jpeg") image->jpeg_quality = estimate_jpeg_quality(path).value_or(0);
  return CoreStatus{};
}

CoreStatus read_mask_file(const std::string &path, int width, int height, std::vector<float> *weights) {
  std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path);
  if (!in) return failure("mask " + path + ": " + library_error(&in));
  const OIIO::ImageSpec &spec = in->spec();
  if (spec.width != width || spec.height != height)
    return failure("mask " + path + " is " + std::to_string(spec.width) + " x " + std::to_string(spec.height) +
                   " pixels, the image it masks " + std::to_string(width) + " x " + std::to_string(height));
  // Two channels are let through as grey with alpha; the reads below take channel 0 only.
  if (spec.nchannels > 2) return failure("mask " + path + " is not a grey image");
  // Widened before multiplying, so that a large image does not overflow int.
  const size_t count = static_cast<size_t>(width) * height;
  weights->resize(count);
  if (spec.format == OIIO::TypeDesc::UINT8) {
    // Bytes become weights exactly as the plug-in turns mask bytes into them.
    std::vector<uint8_t> bytes(count);
    if (!in->read_image(0, 0, 0, 1, OIIO::TypeDesc::UINT8, bytes.data()))
      return failure("mask " + path + ": " + library_error(&in));
    read_channel(height, weights->data(), width, bytes.data(), static_cast<size_t>(width), 1, 0);
  } else if (!in->read_image(0, 0, 0, 1, OIIO::TypeDesc::FLOAT, weights->data())) {
    return failure("mask " + path + ": " + library_error(&in));
  }
  return CoreStatus{};
}

CoreStatus write_image_file(const std::string &path, const ImageFile &like, const LayerImage &pixels,
                            int fallback_quality) {
  std::unique_ptr<OIIO::ImageOutput> out = OIIO::ImageOutput::create(like.format_name);
  if (!out) return failure("cannot write " + like.format_name + " files: " + OIIO::geterror());
  OIIO::ImageSpec spec = like.spec;  // its depth too: levels are converted to it
  spec.attribute("oiio:UnassociatedAlpha", 1);
  // An estimate of 92 gives "jpeg:92".
  if (like.format_name == "jpeg")
    spec.attribute("Compression", "jpeg:" + std::to_string(like.jpeg_quality > 0 ? like.jpeg_quality : fallback_quality));
  const bool bytes = pixels.type == SampleType::BYTES;
  const void *samples = bytes ? static_cast<const void *>(pixels.bytes.get()) : pixels.levels.get();
  // Stops at the first failure. close is checked too, since an encoder may write its last data
  // only then.
  if (!out->open(path, spec) || !out->write_image(bytes ? OIIO::TypeDesc::UINT8 : OIIO::TypeDesc::FLOAT, samples) ||
      !out->close())
    return failure("cannot write the result: " + out->geterror());
  return CoreStatus{};
}
