// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/oiio/oiio_image_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "batch/codecs/jpeg_quality.h"
#include "batch/codecs/sample_levels.h"
#include "batch/codecs/webp_codec.h"
#include "batch/metadata/kept_metadata.h"
#include "batch/oiio/oiio_file_kind.h"
#include "batch/oiio/oiio_output_header.h"
#include "batch/oiio/oiio_write_proxy.h"
#include "core/planes/channel_conversion.h"

namespace {

using ImageHeader = OIIO::ImageSpec;

CoreStatus failure(const std::string &what) { return core_failure(what); }

std::string library_error(std::unique_ptr<OIIO::ImageInput> *in) {
  std::string message = *in ? (*in)->geterror() : OIIO::geterror();
  if (message.empty()) message = "not an image file that can be read";
  return message;
}

// The decoder's first complaint: libjpeg's "Premature end of JPEG file" and
// libtiff's short strips come with a successful read, the missing part
// filled in, so the read counts only when nothing was reported.
std::string first_line(const std::string &text) { return text.substr(0, text.find('\n')); }

// Decoders that read ahead on opening (progressive JPEG) report there, so
// what opening said counts too.
CoreStatus read_whole(OIIO::ImageInput &in, int channels, OIIO::TypeDesc type, void *data) {
  const bool ok = in.read_image(0, 0, 0, channels, type, data);
  const std::string error = in.geterror();
  if (!ok || !error.empty())
    return failure("cannot be read whole: " + (error.empty() ? std::string("the decoder gave up") : first_line(error)));
  return CoreStatus{};
}

// What an opened file says of itself (OpenImageIO's accessor).
const ImageHeader &header_of(const OIIO::ImageInput &in) { return in.spec(); }

// GIMP keeps alpha unassociated; OpenImageIO would multiply it in.
ImageHeader unassociated_config() {
  ImageHeader config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  return config;
}

// For the few writers that take no proxy: the file is read back whole.
CoreStatus check_written(const std::string &path) {
  ImageFile back;
  const CoreStatus status = oiio_read_image_file(path, &back);
  if (!status.ok) return failure("the result written cannot be read back (" + status.message + ")");
  return status;
}

// Bytes written whole through a proxy that keeps the system's first write error.
CoreStatus write_encoded(const std::string &path, const std::vector<unsigned char> &encoded) {
  WriteProxy proxy(path);
  proxy.write(encoded.data(), encoded.size());
  proxy.close();
  if (proxy.failed()) return failure("cannot write the result: " + proxy.reason());
  return CoreStatus{};
}

// A lossless WebP's result, encoded by libwebp with the input's profile and
// metadata, as OpenImageIO would write them if it wrote lossless WebP.
CoreStatus write_lossless_webp(const std::string &path, const ImageFile &like, const LayerImage &pixels) {
  const ImageHeader &input = *static_cast<const ImageHeader *>(like.foreign_header.get());
  std::vector<unsigned char> icc, encoded;
  if (const OIIO::ParamValue *profile = input.find_attribute("ICCProfile")) {
    const auto *bytes = static_cast<const unsigned char *>(profile->data());
    icc.assign(bytes, bytes + profile->datasize());
  }
  CoreStatus status = encode_lossless_webp(pixels, icc, &encoded);
  if (status.ok) status = copy_input_metadata(like.path, like.format_name, &encoded);
  return status.ok ? write_encoded(path, encoded) : status;
}

// The written file read back, its metadata put in, and written anew
// through a proxy that keeps the system's first write error.
CoreStatus put_input_metadata(const std::string &path, const ImageFile &like) {
  std::vector<unsigned char> encoded;
  {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    encoded.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char *>(encoded.data()), static_cast<std::streamsize>(encoded.size())))
      return failure("cannot read back the result written: " + std::string(std::strerror(errno)));
  }
  const CoreStatus status = copy_input_metadata(like.path, like.format_name, &encoded);
  return status.ok ? write_encoded(path, encoded) : status;
}

}  // namespace

CoreStatus oiio_read_image_file(const std::string &path, ImageFile *image) {
  ImageHeader config = unassociated_config();
  std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path, &config);
  if (!in) return failure(library_error(&in));
  image->path = path;
  image->format_name = in->format_name();
  image->cmyk = is_cmyk(header_of(*in));
  if (image->cmyk) {
    // Opened again for the inks as stored: asked of every file, the hint
    // would hand a TIFF's YCbCr over unconverted too.
    config.attribute("oiio:RawColor", 1);
    in = OIIO::ImageInput::open(path, &config);
    if (!in) return failure(library_error(&in));
    const std::string refusal = cmyk_refusal(image->format_name, header_of(*in));
    if (!refusal.empty()) return failure(refusal);
  }
  const auto held = std::make_shared<const ImageHeader>(header_of(*in));
  image->foreign_header = held;
  const ImageHeader &header = *held;
  image->width = header.width;
  image->height = header.height;
  if (header.nchannels < 1 || header.nchannels > 4)
    return failure("has " + std::to_string(header.nchannels) + " channels; grey, RGB and either with alpha are supported");
  // 8-bit files as bytes, as GIMP hands an 8-bit layer to the plug-in;
  // every other depth as float levels (0..1 for integer depths), written
  // back at the file's own depth.
  CoreStatus status;
  if (header.format == OIIO::TypeDesc::UINT8) {
    image->pixels = make_layer_image(header.width, header.height, header.nchannels);
    // OpenImageIO 2.4 multiplies a WebP's alpha in whatever it is asked.
    status = image->format_name == "webp" && header.nchannels == 4
                 ? decode_webp_rgba(path, &image->pixels)
                 : read_whole(*in, header.nchannels, OIIO::TypeDesc::UINT8, image->pixels.bytes.get());
  } else if (header.format == OIIO::TypeDesc::UINT16) {
    image->pixels = make_level_image(header.width, header.height, header.nchannels, false);
    std::vector<uint16_t> samples(image->pixels.sample_count());
    status = read_whole(*in, header.nchannels, OIIO::TypeDesc::UINT16, samples.data());
    if (status.ok) levels_from_uint16(samples, image->pixels.levels.get());
  } else {
    image->pixels = make_level_image(header.width, header.height, header.nchannels, header.format.is_floating_point());
    status = read_whole(*in, header.nchannels, OIIO::TypeDesc::FLOAT, image->pixels.levels.get());
  }
  if (!status.ok) return status;
  // Asked after the read: a failed seek leaves some readers (WebP) unable
  // to decode the first image without an error.
  if (in->seek_subimage(1, 0))
    return failure("holds several images; the built-in engine reads files of one (try --gimp)");
  if (image->format_name == "jpeg") image->jpeg_quality = estimate_jpeg_quality(path).value_or(0);
  if (image->format_name == "webp") image->lossless = webp_is_lossless(path);
  return CoreStatus{};
}

CoreStatus oiio_read_mask_file(const std::string &path, int width, int height, std::vector<float> *weights) {
  std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path);
  if (!in) return failure("mask " + path + ": " + library_error(&in));
  const ImageHeader &header = header_of(*in);
  if (header.width != width || header.height != height)
    return failure("mask " + path + " is " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                   " pixels, the image it masks " + std::to_string(width) + " x " + std::to_string(height));
  if (header.nchannels > 2) return failure("mask " + path + " is not a grey image");
  const size_t count = static_cast<size_t>(width) * height;
  weights->resize(count);
  CoreStatus status;
  if (header.format == OIIO::TypeDesc::UINT8) {
    // Bytes become weights exactly as the plug-in turns mask bytes into them.
    std::vector<uint8_t> bytes(count);
    status = read_whole(*in, 1, OIIO::TypeDesc::UINT8, bytes.data());
    if (status.ok) read_channel(height, weights->data(), width, bytes.data(), static_cast<size_t>(width), 1, 0);
  } else if (header.format == OIIO::TypeDesc::UINT16) {
    // As a 16-bit image's levels, which GIMP hands over as v / 65535.
    std::vector<uint16_t> samples(count);
    status = read_whole(*in, 1, OIIO::TypeDesc::UINT16, samples.data());
    if (status.ok) levels_from_uint16(samples, weights->data());
  } else {
    status = read_whole(*in, 1, OIIO::TypeDesc::FLOAT, weights->data());
  }
  if (!status.ok) return failure("mask " + path + " " + status.message);
  return CoreStatus{};
}

CoreStatus oiio_write_image_file(const std::string &path, const ImageFile &like, const LayerImage &pixels,
                                 const OutputChoices &choices) {
  if (like.format_name == "webp" && like.lossless) return write_lossless_webp(path, like, pixels);
  std::unique_ptr<OIIO::ImageOutput> out = OIIO::ImageOutput::create(like.format_name);
  if (!out) return failure("cannot write " + like.format_name + " files: " + OIIO::geterror());
  const bool proxied = out->supports("ioproxy") != 0;
  const bool metadata_copied = proxied && metadata_copied_from_input(like.format_name);
  ImageHeader header = output_header(like, choices, metadata_copied);
  OIIO::TypeDesc type = OIIO::TypeDesc::FLOAT;
  const void *samples = pixels.levels.get();
  std::vector<uint16_t> samples16;
  if (pixels.type == SampleType::BYTES) {
    type = OIIO::TypeDesc::UINT8;
    samples = pixels.bytes.get();
  } else if (header.format == OIIO::TypeDesc::UINT16) {
    samples16 = uint16_from_levels(pixels);
    type = OIIO::TypeDesc::UINT16;
    samples = samples16.data();
  }
  WriteProxy proxy(path);
  if (proxied) {
    OIIO::Filesystem::IOProxy *target = &proxy;
    header.attribute("oiio:ioproxy", OIIO::TypeDesc::PTR, &target);
  } else {
    proxy.close();
  }
  const bool ok = !proxy.failed() && out->open(path, header) && out->write_image(type, samples) && out->close();
  const std::string error = ok ? std::string() : first_line(out->geterror());
  out.reset();  // it may still write through the proxy while it closes
  proxy.close();
  if (proxy.failed()) return failure("cannot write the result: " + proxy.reason());
  if (!ok) return failure("cannot write the result: " + error);
  if (!metadata_copied) return proxied ? CoreStatus{} : check_written(path);
  std::vector<uint16_t>().swap(samples16);  // room for the copies the metadata takes
  return put_input_metadata(path, like);
}

bool oiio_read_file_shape(const std::string &path, FileShape *shape) {
  std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path);
  if (!in) {
    OIIO::geterror();  // the decoder says it again when the file is read
    return false;
  }
  const ImageHeader &header = header_of(*in);
  // A CMYK TIFF's header, opened without asking for the inks, tells the
  // three channels of its RGB conversion; the inks read are four.
  const int channels = is_cmyk(header) ? std::max(header.nchannels, 4) : header.nchannels;
  *shape = FileShape{header.width, header.height, channels, static_cast<int>(header.format.size())};
  return true;
}
