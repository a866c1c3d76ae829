// SPDX-License-Identifier: GPL-3.0-or-later
// Image files of every depth for the shell tests, through OpenImageIO, as
// the GIMP 3 chroots have no oiiotool and ImageMagick there keeps 16 bits:
//   image_samples make FILE WIDTH HEIGHT CHANNELS TYPE SEED
//     pseudo-random levels, some below 0 and above 1, in TYPE (uint8,
//     uint16, half or float); alpha, if any, unassociated
//   image_samples print FILE
//     its size and channels, then every sample as a float (alpha left
//     unassociated, as stored), so that two files of equal samples print
//     the same whatever their type or layout
//   image_samples type FILE
//     the type its samples are stored in
#include <OpenImageIO/imageio.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "oiio_header.h"

namespace {

int make(const std::string &path, int width, int height, int channels, const std::string &type, uint32_t seed) {
  OIIO::ImageSpec header(width, height, channels, OIIO::TypeDesc(type));
  if (channels == 2 || channels == 4) {
    header.alpha_channel = channels - 1;
    header.attribute("oiio:UnassociatedAlpha", 1);
  }
  std::vector<float> levels(static_cast<size_t>(width) * height * channels);
  uint32_t state = seed * 2654435761u + 1;
  for (float &level : levels) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    level = -0.25f + 1.5f * static_cast<float>(state >> 8) / (1 << 24);
  }
  std::unique_ptr<OIIO::ImageOutput> out = OIIO::ImageOutput::create(path);
  if (!out || !out->open(path, header) || !out->write_image(OIIO::TypeDesc::FLOAT, levels.data()) || !out->close()) {
    std::cerr << "image_samples: cannot write " << path << ": " << OIIO::geterror() << "\n";
    return 1;
  }
  return 0;
}

std::unique_ptr<OIIO::ImageInput> open(const std::string &path) {
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  std::unique_ptr<OIIO::ImageInput> in = OIIO::ImageInput::open(path, &config);
  if (!in) std::cerr << "image_samples: cannot read " << path << ": " << OIIO::geterror() << "\n";
  return in;
}

int print_type(const std::string &path) {
  const std::unique_ptr<OIIO::ImageInput> in = open(path);
  if (!in) return 1;
  std::printf("%s\n", header_of(*in).format.c_str());
  return 0;
}

int print(const std::string &path) {
  const std::unique_ptr<OIIO::ImageInput> in = open(path);
  if (!in) return 1;
  const OIIO::ImageSpec &header = header_of(*in);
  std::vector<float> samples(static_cast<size_t>(header.width) * header.height * header.nchannels);
  if (!in->read_image(0, 0, 0, header.nchannels, OIIO::TypeDesc::FLOAT, samples.data())) {
    std::cerr << "image_samples: cannot read " << path << ": " << in->geterror() << "\n";
    return 1;
  }
  std::printf("%d x %d, %d channels\n", header.width, header.height, header.nchannels);
  for (float s : samples) std::printf("%.9g\n", static_cast<double>(s));
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "make" && argc == 8)
    return make(argv[2], std::stoi(argv[3]), std::stoi(argv[4]), std::stoi(argv[5]), argv[6],
                static_cast<uint32_t>(std::stoul(argv[7])));
  if (command == "print" && argc == 3) return print(argv[2]);
  if (command == "type" && argc == 3) return print_type(argv[2]);
  std::cerr << "usage: image_samples make FILE WIDTH HEIGHT CHANNELS TYPE SEED | print FILE | type FILE\n";
  return 2;
}
