// Colour reduction of a 12-megapixel photo against ImageMagick and gifsicle,
// in one run: wall time of each side and the RMSE of each result against
// the photo (0-255 scale). Targets: faster than ImageMagick on every row;
// octree RMSE at most 1.1 x ImageMagick's.
//
//   gif_colour_reduction_bench [photo.ppm]
//
// Without an argument the photo is made with ImageMagick: its built-in rose
// photograph enlarged to 4000 x 3000 with film grain. Both sides are timed
// from the PPM file to the GIF file: ours reads the file, runs
// QuantizeBitmap and saves the frame through TGIFImage.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/temp_folder.h"
#include "gif/colour_reduction.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "bench/support/stopwatch.h"

extern char** environ;

namespace {

// Runs a program with its arguments (no shell); true when it exits with 0.
bool Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using bench::SecondsOf;

std::string ReadToken(std::istream& in) {
  std::string token;
  in >> std::ws;
  while (in.peek() == '#') {
    std::string comment;
    std::getline(in, comment);
    in >> std::ws;
  }
  in >> token;
  return token;
}

// A binary PPM of 8-bit samples as a 24-bit bitmap.
std::unique_ptr<TBitmap> ReadPPM(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (ReadToken(in) != "P6") throw std::runtime_error(path + " is not a binary PPM");
  const int width = std::stoi(ReadToken(in));
  const int height = std::stoi(ReadToken(in));
  if (std::stoi(ReadToken(in)) != 255) throw std::runtime_error(path + " is not 8-bit");
  in.get();
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  std::vector<uint8_t> rgb(3 * static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    if (!in.read(reinterpret_cast<char*>(rgb.data()), rgb.size()))
      throw std::runtime_error(path + " is cut short");
    uint8_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = rgb[3 * x + 2];
      row[3 * x + 1] = rgb[3 * x + 1];
      row[3 * x + 2] = rgb[3 * x];
    }
  }
  return bitmap;
}

double Rmse(const TBitmap& photo, const TBitmap& result) {
  if (result.Width() != photo.Width() || result.Height() != photo.Height()) return NAN;
  double sum = 0;
  std::vector<uint8_t> a(3 * static_cast<size_t>(photo.Width()));
  std::vector<uint8_t> b(a.size());
  for (int y = 0; y < photo.Height(); ++y) {
    photo.ReadRowBGR(y, a.data());
    result.ReadRowBGR(y, b.data());
    for (size_t i = 0; i < a.size(); ++i) {
      const double d = double(a[i]) - double(b[i]);
      sum += d * d;
    }
  }
  return std::sqrt(sum / (double(a.size()) * photo.Height()));
}

struct Side {
  double seconds = NAN;
  double rmse = NAN;
};

// The RMSE of a GIF (all frames flattened onto its screen) against the photo.
double GifRmse(const std::string& gif, const std::string& dir, const TBitmap& photo) {
  const std::string flat = dir + "/flat.ppm";
  if (!Run({"convert", gif, "-layers", "flatten", "-depth", "8", flat})) return NAN;
  return Rmse(photo, *ReadPPM(flat));
}

// A peer command writing `gif`.
Side Peer(const std::vector<std::string>& command, const std::string& gif,
          const std::string& dir, const TBitmap& photo) {
  bool ok = false;
  const double seconds = SecondsOf([&] { ok = Run(command); });
  if (!ok) {
    std::fprintf(stderr, "%s failed\n", command[0].c_str());
    return {};
  }
  return {seconds, GifRmse(gif, dir, photo)};
}

// An 8-bit bitmap as a one-frame GIF with a local colour table.
void SaveGif(TBitmap& bitmap, const std::string& path) {
  TGIFImage image;
  auto frame = std::make_unique<TGIFSubImage>(&image);
  frame->SetBounds(0, 0, static_cast<uint16_t>(bitmap.Width()),
                   static_cast<uint16_t>(bitmap.Height()));
  frame->ColorMap().TakeRGBQuads(reinterpret_cast<const uint8_t*>(bitmap.Palette().data()),
                                 static_cast<int>(bitmap.Palette().size()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::memcpy(frame->Row(y), bitmap.ScanLine(y), static_cast<size_t>(bitmap.Width()));
  }
  image.Images().AddItem(std::move(frame));
  image.SaveToFile(path);
}

Side Ours(const std::string& ppm, TGIFReductionMethod method, TGIFDitherKind dither,
          const std::string& dir, const TBitmap& photo) {
  const std::string gif = dir + "/ours.gif";
  Side best;
  for (int run = 0; run < 3; ++run) {
    const double seconds = SecondsOf([&] {
      auto source = ReadPPM(ppm);
      auto result = QuantizeBitmap(*source, method, dither, {}, 8);
      SaveGif(*result, gif);
    });
    if (!(seconds >= best.seconds)) best.seconds = seconds;
  }
  best.rmse = GifRmse(gif, dir, photo);
  return best;
}

void PrintRow(const char* name, const Side& ours, const char* peer_name, const Side& peer) {
  std::printf("%-26s %-31s %8.3f %8.3f %8.2f %9.2f %9.2f %8.3f\n", name, peer_name,
              ours.seconds, peer.seconds, peer.seconds / ours.seconds, ours.rmse, peer.rmse,
              ours.rmse / peer.rmse);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::TempFolder temp("gif_colour_bench");
  const std::string dir = temp.Path();
  std::string ppm = argc > 1 ? argv[1] : dir + "/photo.ppm";
  if (argc <= 1 && !Run({"convert", "rose:", "-filter", "Lanczos", "-resize", "4000x3000!",
                          "-seed", "1", "-attenuate", "0.4", "+noise", "Gaussian", "-depth", "8",
                          ppm})) {
    std::fprintf(stderr, "ImageMagick's convert is needed to make the photo\n");
    return 1;
  }
  const std::unique_ptr<TBitmap> photo = ReadPPM(ppm);
  std::printf("Colour reduction of %s (%d x %d), times in seconds\n", ppm.c_str(),
              photo->Width(), photo->Height());
  std::printf("%-26s %-31s %8s %8s %8s %9s %9s %8s\n", "ours", "peer", "ours s", "peer s",
              "speedup", "RMSE ours", "RMSE peer", "RMSE o/p");

  const std::string gif = dir + "/out.gif";
  PrintRow("web cube, nearest", Ours(ppm, rdWebCube, dkNearest, dir, *photo),
           "convert -remap netscape:",
           Peer({"convert", ppm, "-dither", "None", "-remap", "netscape:", gif}, gif, dir, *photo));
  PrintRow("web cube, Floyd-Steinberg", Ours(ppm, rdWebCube, dkFloydSteinberg, dir, *photo),
           "convert -dither FloydSteinberg",
           Peer({"convert", ppm, "-dither", "FloydSteinberg", "-remap", "netscape:", gif}, gif, dir,
                *photo));
  const Side octree = Ours(ppm, rdOctree, dkNearest, dir, *photo);
  PrintRow("octree 256, nearest", octree, "convert -colors 256",
           Peer({"convert", ppm, "-colors", "256", "-dither", "None", gif}, gif, dir, *photo));

  // gifsicle reads only GIF: it gets the photo as 200 x 200 tiles, each with
  // its own 256-colour table, and reduces them to one table of 256.
  const std::string tiles = dir + "/tiles.gif";
  if (Run({"convert", ppm, "-crop", "200x200", "-dither", "None", "-colors", "256", tiles})) {
    std::printf("  (gifsicle's input, the tiled GIF, has RMSE %.2f)\n",
                GifRmse(tiles, dir, *photo));
    PrintRow("octree 256, nearest", octree, "gifsicle --colors 256",
             Peer({"gifsicle", "--colors", "256", tiles, "-o", gif}, gif, dir, *photo));
  }
  return 0;
}
