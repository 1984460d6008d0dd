// pantrio-assetgen: writes the placeholder asset pack from the manifest.
//
//   pantrio-assetgen --out PACK --cache DIR [--child-out PACK] [--font TTF] [--symbol-font TTF]
//                    [--jobs N] [--stamp FILE] scene.json...
//
// --child-out writes the same pack a second time in the child's look (no maker's labels or frame
// numbers), its sounds linked to the first pack's.
//
// Exit code 0 when every file of the pack is in place, 1 when the manifest has errors or a file
// could not be made (each problem is printed on its own line), 2 for a bad command line.

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Manifest.h"
#include "PackWriter.h"

namespace {

int usage(const char* why) {
    std::fprintf(stderr, "pantrio-assetgen: %s\n", why);
    std::fprintf(stderr,
                 "usage: pantrio-assetgen --out PACK --cache DIR [--child-out PACK] [--font TTF] "
                 "[--symbol-font TTF] [--jobs N] [--stamp FILE] scene.json...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::PackOptions options;
    options.fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    options.symbolFontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string stamp;
    std::string childDir;
    std::vector<std::string> manifests;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string jobs;
        if (arg == "--out") {
            if (!value(options.packDir))
                return usage("--out needs a folder");
        } else if (arg == "--child-out") {
            if (!value(childDir))
                return usage("--child-out needs a folder");
        } else if (arg == "--cache") {
            if (!value(options.cacheDir))
                return usage("--cache needs a folder");
        } else if (arg == "--font") {
            if (!value(options.fontPath))
                return usage("--font needs a file");
        } else if (arg == "--symbol-font") {
            if (!value(options.symbolFontPath))
                return usage("--symbol-font needs a file");
        } else if (arg == "--stamp") {
            if (!value(stamp))
                return usage("--stamp needs a file");
        } else if (arg == "--jobs") {
            if (!value(jobs) || std::atoi(jobs.c_str()) < 1)
                return usage("--jobs needs a number from 1");
            options.jobs = std::atoi(jobs.c_str());
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else {
            manifests.push_back(arg);
        }
    }
    if (options.packDir.empty() || options.cacheDir.empty() || manifests.empty()) {
        return usage("--out, --cache and at least one manifest file are needed");
    }

    const auto started = std::chrono::steady_clock::now();
    const assetgen::Manifest manifest = assetgen::loadManifest(manifests);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    assetgen::PackReport report = assetgen::writePack(manifest, options);
    if (!childDir.empty() && report.errors.empty()) {
        assetgen::PackOptions child = options;
        child.packDir = childDir;
        child.cacheDir = options.cacheDir + "/child";
        child.look = assetgen::Look::child;
        child.soundsFrom = options.packDir;
        const assetgen::PackReport second = assetgen::writePack(manifest, child);
        report.made += second.made;
        report.upToDate += second.upToDate;
        report.removed += second.removed;
        report.errors.insert(report.errors.end(), second.errors.begin(), second.errors.end());
    }
    TTF_Quit();
    IMG_Quit();
    for (const auto& e : report.errors) {
        std::fprintf(stderr, "pantrio-assetgen: %s\n", e.c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!options.quiet) {
        std::printf("asset pack %s: %d made, %d up to date, %d removed, %.1f s\n", options.packDir.c_str(),
                    report.made, report.upToDate, report.removed, seconds);
    }
    if (!report.errors.empty()) {
        return 1;
    }
    if (!stamp.empty()) {
        std::ofstream(stamp, std::ios::trunc) << "ok\n";
    }
    return 0;
}
