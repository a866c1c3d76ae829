// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/codecs/jpeg_codec.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "batch/codecs/jpeg_quality.h"
#include "batch/metadata/jpeg_resolution.h"

namespace {

// libjpeg's first message, fatal or a warning ("Premature end of JPEG
// file" comes with a successful read, the rest filled in): a read counts
// only when nothing was said.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  std::string message;
};

void keep_message(j_common_ptr info) {
  auto *errors = reinterpret_cast<JpegErrors *>(info->err);
  char text[JMSG_LENGTH_MAX];
  info->err->format_message(info, text);
  if (errors->message.empty()) errors->message = std::string("JPEG error: ") + text;
}

void jump_on_error(j_common_ptr info) {
  keep_message(info);
  std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->jump, 1);
}

jpeg_error_mgr *errors_of(JpegErrors *errors) {
  jpeg_std_error(&errors->manager);
  errors->manager.error_exit = jump_on_error;
  errors->manager.output_message = keep_message;
  return &errors->manager;
}

struct FileCloser {
  void operator()(FILE *file) const { std::fclose(file); }
};

bool holds_inks(const jpeg_decompress_struct &d) {
  return d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
}

// Sampling factors other than these OpenImageIO read in a way not
// repeated here. The inks' it did not read at all: they are kept as read.
bool usual_sampling(const jpeg_decompress_struct &d) {
  if (d.num_components == 1 || holds_inks(d)) return true;
  if (d.num_components != 3) return false;
  const jpeg_component_info *c = d.comp_info;
  const bool plain_chroma = c[1].h_samp_factor == 1 && c[1].v_samp_factor == 1 && c[2].h_samp_factor == 1 &&
                            c[2].v_samp_factor == 1;
  const int h = c[0].h_samp_factor, v = c[0].v_samp_factor;
  return plain_chroma && ((h == 1 && v == 1) || (h == 2 && v == 1) || (h == 2 && v == 2));
}

void read_header_facts(jpeg_decompress_struct &d, const JpegResolution &resolution, NativeHeader *header) {
  header->channels = holds_inks(d) ? 4 : d.num_components == 1 ? 1 : 3;
  header->bit_depth = 8;
  header->jpeg_resolution = resolution;
  if (holds_inks(d)) {
    for (int i = 0; i < 4; ++i) {
      header->ink_h_sampling[i] = d.comp_info[i].h_samp_factor;
      header->ink_v_sampling[i] = d.comp_info[i].v_samp_factor;
    }
    header->adobe_marker = d.saw_Adobe_marker;
    header->ycck = d.jpeg_color_space == JCS_YCCK;
    header->jfif_marker = d.saw_JFIF_marker;
  } else if (d.num_components == 3) {
    header->luma_h_sampling = d.comp_info[0].h_samp_factor;
    header->luma_v_sampling = d.comp_info[0].v_samp_factor;
  }
  JOCTET *profile = nullptr;
  unsigned int length = 0;
  if (jpeg_read_icc_profile(&d, &profile, &length)) {
    header->icc_profile.assign(profile, profile + length);
    std::free(profile);
  }
}

// The inks coded as in the input: transformed to YCCK or not, with its
// sampling, and with the Adobe and JFIF markers only where it had them.
void code_inks_as_read(const NativeHeader &header, jpeg_compress_struct *c) {
  jpeg_set_colorspace(c, header.ycck ? JCS_YCCK : JCS_CMYK);
  c->write_Adobe_marker = header.adobe_marker;
  c->write_JFIF_header = header.jfif_marker;
  for (int i = 0; i < 4; ++i) {
    c->comp_info[i].h_samp_factor = header.ink_h_sampling[i];
    c->comp_info[i].v_samp_factor = header.ink_v_sampling[i];
  }
}

}  // namespace

CoreStatus read_jpeg_file(const std::string &path, ImageFile *image, bool *declined) {
  *declined = false;
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return core_failure("cannot open it");
  jpeg_decompress_struct d;
  JpegErrors errors;
  d.err = errors_of(&errors);
  volatile bool header_read = false;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&d);
    return core_failure(header_read ? "cannot be read whole: " + errors.message : errors.message);
  }
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, file.get());
  jpeg_save_markers(&d, JPEG_APP0 + 1, 0xffff);
  jpeg_save_markers(&d, JPEG_APP0 + 2, 0xffff);
  jpeg_read_header(&d, TRUE);
  header_read = true;
  const std::optional<JpegResolution> resolution = read_jpeg_resolution(d);
  if (!resolution || !usual_sampling(d)) {
    jpeg_destroy_decompress(&d);
    *declined = true;
    return CoreStatus{};
  }
  read_header_facts(d, *resolution, &image->native);
  // Inks come as stored, never inverted: Adobe's files hold them inverted
  // (255 no ink), and their results are read back the same way.
  image->cmyk = holds_inks(d);
  d.out_color_space = image->cmyk ? JCS_CMYK : d.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&d);
  image->path = path;
  image->format_name = "jpeg";
  image->width = static_cast<int>(d.output_width);
  image->height = static_cast<int>(d.output_height);
  image->pixels = make_layer_image(image->width, image->height, image->native.channels);
  const size_t row_bytes = static_cast<size_t>(image->width) * image->native.channels;
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = image->pixels.bytes.get() + row_bytes * d.output_scanline;
    jpeg_read_scanlines(&d, &row, 1);
  }
  // What the end of the file holds after the last row (a missing end
  // marker) is not read: OpenImageIO did not either.
  jpeg_destroy_decompress(&d);
  // OpenImageIO named the file after libjpeg's complaint.
  if (!errors.message.empty()) return core_failure("cannot be read whole: " + errors.message + " (\"" + path + "\")");
  image->jpeg_quality = estimate_jpeg_quality(path).value_or(0);
  return CoreStatus{};
}

CoreStatus encode_jpeg(const ImageFile &like, const LayerImage &pixels, int quality, std::vector<unsigned char> *encoded) {
  const NativeHeader &header = like.native;
  const std::vector<unsigned char> exif = openimageio_exif(header.jpeg_resolution);
  const JfifDensity density = jfif_density(header.jpeg_resolution);
  jpeg_compress_struct c;
  JpegErrors errors;
  c.err = errors_of(&errors);
  // libjpeg grows the buffer as it writes and leaves it to be freed. Its
  // address is libjpeg's too, so after the jump it is read from memory.
  unsigned char *memory = nullptr;
  unsigned long size = 0;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&c);
    std::free(memory);
    return core_failure("cannot write the result: " + errors.message);
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &memory, &size);
  c.image_width = static_cast<JDIMENSION>(pixels.width);
  c.image_height = static_cast<JDIMENSION>(pixels.height);
  c.input_components = pixels.channels;
  c.in_color_space = like.cmyk ? JCS_CMYK : pixels.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  if (like.cmyk) code_inks_as_read(header, &c);
  jpeg_set_quality(&c, quality, TRUE);
  c.density_unit = static_cast<UINT8>(density.unit);
  c.X_density = static_cast<UINT16>(density.x);
  c.Y_density = static_cast<UINT16>(density.y);
  if (pixels.channels == 3) {
    c.comp_info[0].h_samp_factor = header.luma_h_sampling;
    c.comp_info[0].v_samp_factor = header.luma_v_sampling;
  }
  jpeg_start_compress(&c, TRUE);
  jpeg_write_marker(&c, JPEG_APP0 + 1, exif.data(), static_cast<unsigned int>(exif.size()));
  if (!header.icc_profile.empty())
    jpeg_write_icc_profile(&c, header.icc_profile.data(), static_cast<unsigned int>(header.icc_profile.size()));
  const size_t row_bytes = static_cast<size_t>(pixels.width) * pixels.channels;
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = pixels.bytes.get() + row_bytes * c.next_scanline;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  encoded->assign(memory, memory + size);
  jpeg_destroy_compress(&c);
  std::free(memory);
  return CoreStatus{};
}
