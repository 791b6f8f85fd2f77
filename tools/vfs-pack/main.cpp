// vfs-pack OUTPUT.vfs MANIFEST: packs the files a manifest names into one
// resource package and prints its compression ratio (stored / unpacked).
#include <cstdio>
#include <string>

#include "tools/vfs-pack/vfs_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: vfs-pack OUTPUT.vfs MANIFEST\n"
                 "MANIFEST: one entry per line, TAB-separated: name kind hires square landscape path\n"
                 "(kind 1, 2 or 3; flags 0 or 1; a relative path is taken from the manifest's folder;\n"
                 "empty lines and lines starting with '#' are skipped)\n");
    return 2;
  }
  vfspack::PackStats stats;
  std::string error;
  if (!vfspack::PackManifest(argv[1], argv[2], &stats, &error)) {
    std::fprintf(stderr, "vfs-pack: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::printf("%s: %zu entries, %llu of %llu bytes stored, ratio %.3f\n", argv[1], stats.entries,
              static_cast<unsigned long long>(stats.stored), static_cast<unsigned long long>(stats.unpacked),
              stats.Ratio());
  return 0;
}
