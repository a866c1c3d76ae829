/*
 * Decodes and encodes JPEG files with libjpeg. Both directions share one error scheme: a fatal
 * error jumps back to the setjmp of the running function, which frees its state and returns the
 * first message kept. Warnings do not jump, but a read that produced one fails at its end. A read
 * can also decline a file, leaving it to OpenImageIO, and otherwise records in the NativeHeader
 * what encode_jpeg later repeats. Encoding goes to memory, so no file is touched here.
 */
#include "batch/jpeg_codec.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "batch/jpeg_quality.h"

namespace {

// libjpeg's first message, fatal or a warning ("Premature end of JPEG
// file" comes with a successful read, the rest filled in): a read counts
// only when nothing was said.
struct JpegErrors {
  // Must stay the first member: libjpeg hands back a pointer to it, which the handlers cast to the
  // whole JpegErrors.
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

// libjpeg expects this handler not to return; its default one ends the process.
void jump_on_error(j_common_ptr info) {
  keep_message(info);
  std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->jump, 1);
}

jpeg_error_mgr *errors_of(JpegErrors *errors) {
  // Fills in all handlers, so it has to run before the two are replaced.
  jpeg_std_error(&errors->manager);
  errors->manager.error_exit = jump_on_error;
  errors->manager.output_message = keep_message;
  return &errors->manager;
}

struct FileCloser {
  void operator()(FILE *file) const { std::fclose(file); }
};

const char CMYK_REFUSAL[] =
    "is a CMYK image; the built-in engine processes grey and RGB files and does not convert "
    "inks to RGB (convert it yourself, keeping the original)";

bool has_exif(const jpeg_decompress_struct &d) {
  // The list holds only markers that jpeg_save_markers asked for before the header was read. XMP
  // uses APP1 too, hence the comparison of the first six bytes.
  for (jpeg_saved_marker_ptr m = d.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) return true;
  return false;
}

// What OpenImageIO read in a way not repeated here: its resolution taken
// from EXIF where JFIF gives none, its handling of unitless densities and
// of rarer sampling factors.
bool left_to_openimageio(const jpeg_decompress_struct &d) {
  // Units 1 and 2 are dots per inch and per centimetre. Unit 0 gives only a ratio: 1 x 1 says
  // nothing and is kept here, while 2 x 1 is declined.
  const bool jfif_density = d.saw_JFIF_marker && (d.density_unit == 1 || d.density_unit == 2);
  if (!jfif_density && has_exif(d)) return true;
  if (d.saw_JFIF_marker && !jfif_density && (d.density_unit != 0 || d.X_density != 1 || d.Y_density != 1)) return true;
  if (d.num_components == 1) return false;
  if (d.num_components != 3) return true;
  const jpeg_component_info *c = d.comp_info;
  const bool plain_chroma = c[1].h_samp_factor == 1 && c[1].v_samp_factor == 1 && c[2].h_samp_factor == 1 &&
                            c[2].v_samp_factor == 1;
  const int h = c[0].h_samp_factor, v = c[0].v_samp_factor;
  // The three luma layouts kept are 4:4:4, 4:2:2 and 4:2:0; 1 x 2, for example, is declined.
  return !plain_chroma || !((h == 1 && v == 1) || (h == 2 && v == 1) || (h == 2 && v == 2));
}

// Expects a file that left_to_openimageio did not decline, so there are one or three components.
// Without a usable density the header's fields keep the values they had.
void read_header_facts(jpeg_decompress_struct &d, NativeHeader *header) {
  header->channels = d.num_components == 1 ? 1 : 3;
  header->bit_depth = 8;
  if (d.saw_JFIF_marker && (d.density_unit == 1 || d.density_unit == 2)) {
    header->density_unit = d.density_unit;
    header->x_density = d.X_density;
    header->y_density = d.Y_density;
  }
  if (d.num_components == 3) {
    header->luma_h_sampling = d.comp_info[0].h_samp_factor;
    header->luma_v_sampling = d.comp_info[0].v_samp_factor;
  }
  JOCTET *profile = nullptr;
  unsigned int length = 0;
  // Puts the profile together from the saved APP2 markers, in a buffer that the caller has to
  // free.
  if (jpeg_read_icc_profile(&d, &profile, &length)) {
    header->icc_profile.assign(profile, profile + length);
    std::free(profile);
  }
}

}  // namespace

// Has three outcomes: a failure, a success with the pixels, or a success with *declined set and no
// pixels, so the caller must look at the flag before using the image.
CoreStatus read_jpeg_file(const std::string &path, ImageFile *image, bool *declined) {
  *declined = false;
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return core_failure("cannot open it");
  jpeg_decompress_struct d;
  JpegErrors errors;
  d.err = errors_of(&errors);
  // Changed between setjmp and a possible longjmp; without volatile its value after the jump would
  // be undefined.
  volatile bool header_read = false;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&d);
    return core_failure(header_read ? "cannot be read whole: " + errors.message : errors.message);
  }
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, file.get());
  // Has to precede jpeg_read_header, which drops markers not asked for. APP1 carries EXIF and APP2
  // the colour profile; 0xffff is the longest a marker can be.
  jpeg_save_markers(&d, JPEG_APP0 + 1, 0xffff);
  jpeg_save_markers(&d, JPEG_APP0 + 2, 0xffff);
  jpeg_read_header(&d, TRUE);
  header_read = true;
  // Tested before left_to_openimageio, which would decline four components instead of refusing
  // them.
  if (d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&d);
    return core_failure(CMYK_REFUSAL);
  }
  if (left_to_openimageio(d)) {
    jpeg_destroy_decompress(&d);
    *declined = true;
    return CoreStatus{};
  }
  read_header_facts(d, &image->native);
  // Takes effect only if set between reading the header and starting; the output size read below
  // is valid only after the start.
  d.out_color_space = d.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&d);
  image->path = path;
  image->format_name = "jpeg";
  image->width = static_cast<int>(d.output_width);
  image->height = static_cast<int>(d.output_height);
  image->pixels = make_layer_image(image->width, image->height, image->native.channels);
  const size_t row_bytes = static_cast<size_t>(image->width) * image->native.channels;
  while (d.output_scanline < d.output_height) {
    // output_scanline moves on with each row read, so it is both the loop's counter and the row's
    // place.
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

namespace {

// Low byte first, as the "II" in the EXIF header announces: 0x011a is stored as 1a 01.
void put_le16(std::vector<unsigned char> *bytes, unsigned value) {
  bytes->push_back(value & 0xff);
  bytes->push_back(value >> 8 & 0xff);
}

void put_le32(std::vector<unsigned char> *bytes, uint32_t value) {
  put_le16(bytes, value & 0xffff);
  put_le16(bytes, value >> 16);
}

// The EXIF block OpenImageIO wrote: its first directory holding only the
// resolution as rationals of the density (no unit tag), or empty. The
// input's own EXIF replaces it where there is one (kept_metadata.h).
std::vector<unsigned char> openimageio_exif(const NativeHeader &header) {
  // Offsets inside the block count from "II", not from the six bytes of "Exif" before it.
  std::vector<unsigned char> bytes = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
  if (header.density_unit == 0) {
    put_le32(&bytes, 8);
    put_le16(&bytes, 0);
    put_le32(&bytes, 0);
    return bytes;
  }
  // The header takes 8 bytes and the two rationals 8 each, so the directory starts at 24. A
  // density of 72 is stored as 72 / 1.
  const uint32_t rationals = 8, directory = rationals + 16;
  put_le32(&bytes, directory);
  for (int density : {header.x_density, header.y_density}) {
    put_le32(&bytes, static_cast<uint32_t>(density));
    put_le32(&bytes, 1);
  }
  put_le16(&bytes, 2);
  // Horizontal before vertical, because a directory lists its tags in ascending order; their
  // values lie at 8 and 16.
  for (unsigned tag : {0x011au, 0x011bu}) {
    put_le16(&bytes, tag);
    put_le16(&bytes, 5);  // RATIONAL
    put_le32(&bytes, 1);
    put_le32(&bytes, tag == 0x011a ? rationals : rationals + 8);
  }
  put_le32(&bytes, 0);
  return bytes;
}

}  // namespace

// Fills *encoded only on success. The pixels must be bytes, with their rows packed without gaps.
CoreStatus encode_jpeg(const ImageFile &like, const LayerImage &pixels, int quality, std::vector<unsigned char> *encoded) {
  const NativeHeader &header = like.native;
  const std::vector<unsigned char> exif = openimageio_exif(header);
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
  c.in_color_space = pixels.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Reads the colour space set above and overwrites the quality, density and sampling fields, so
  // those are set after it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.density_unit = static_cast<UINT8>(header.density_unit);
  c.X_density = static_cast<UINT16>(header.x_density);
  c.Y_density = static_cast<UINT16>(header.y_density);
  if (pixels.channels == 3) {
    c.comp_info[0].h_samp_factor = header.luma_h_sampling;
    c.comp_info[0].v_samp_factor = header.luma_v_sampling;
  }
  jpeg_start_compress(&c, TRUE);
  // Markers may be written only after the start and before the first row.
  jpeg_write_marker(&c, JPEG_APP0 + 1, exif.data(), static_cast<unsigned int>(exif.size()));
  if (!header.icc_profile.empty())
    jpeg_write_icc_profile(&c, header.icc_profile.data(), static_cast<unsigned int>(header.icc_profile.size()));
  const size_t row_bytes = static_cast<size_t>(pixels.width) * pixels.channels;
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = pixels.bytes.get() + row_bytes * c.next_scanline;
    jpeg_write_scanlines(&c, &row, 1);
  }
  // Flushes the last data and sets the final address and size, so the copy has to wait for it.
  jpeg_finish_compress(&c);
  encoded->assign(memory, memory + size);
  jpeg_destroy_compress(&c);
  std::free(memory);
  return CoreStatus{};
}
