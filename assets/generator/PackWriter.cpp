/*
 * Brings a pack folder into line with a manifest, redoing an entry only when the key hashed from
 * its inputs has changed. Each entry goes through the same path: fresh marks its path as expected
 * and asks the cache, the entry is then drawn, written or linked, and made records the new key
 * once the file is in place. Writer::run checks the manifest, fonts and glyphs first, then lets
 * sound jobs run on a second thread while pictures, atlases, particles and data files are written
 * on the calling one. Cache, report and expected paths are shared, so fresh, made and fail take a
 * lock. Pruning must come last, because it deletes whatever no entry has claimed.
 */
#include "PackWriter.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "AtlasPacker.h"
#include "BuildCache.h"
#include "Canvas.h"
#include "Drawings.h"
#include "Pictures.h"
#include "PlistWriter.h"
#include "ProcessPool.h"
#include "SoundJobs.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Bumped by hand only for changes the executable's own hash would not show (none so far).
constexpr const char* kPictureVersion = "pictures-1";

// Feeds the picture's inputs into the cache key. A new PictureEntry, Guide or Glyph field that
// changes the drawing has to be added here too, or editing it in the manifest would leave the old
// picture in place.
void addPicture(Hasher& h, const PictureEntry& p) {
    h.add(p.name)
        .add(p.kind)
        .add(p.shape)
        .add(static_cast<long long>(p.width))
        .add(static_cast<long long>(p.height));
    // Four channels packed into one number, so each colour gives its own value: r=1, g=2, b=3, a=4
    // becomes 0x01020304, that is 16909060.
    h.add(static_cast<long long>(p.color.r << 24 | p.color.g << 16 | p.color.b << 8 | p.color.a));
    h.add(p.label)
        .add(p.sublabel)
        .add(static_cast<long long>(p.frameNumber))
        .add(static_cast<long long>(p.frameIndex))
        .add(static_cast<long long>(p.badge))
        .add(static_cast<long long>(p.labelIsRole));
    h.add(p.facing).add(p.labelPlace).add(p.labelSize).add(p.labelAt[0]).add(p.labelAt[1]);
    for (double v : p.hoop) {
        h.add(v);
    }
    for (const auto& g : p.guides) {
        h.add(g.x).add(g.y).add(g.w).add(g.h).add(g.label);
        h.add(static_cast<long long>(
            g.hasColor ? (g.color.r << 24 | g.color.g << 16 | g.color.b << 8 | g.color.a) : -1));
    }
    // The glyph's UTF-8 text is left out because it is only another form of codePoints, which is
    // hashed.
    for (const auto& g : p.glyphs) {
        h.add(g.codePoints).add(g.drawing).add(g.x).add(g.y).add(g.size).add(static_cast<long long>(g.flip));
        h.add(static_cast<long long>(g.turn)).add(g.tint);
    }
    h.add(static_cast<long long>(p.onShape)).add(p.glyphLabel);
}

// Writes under a .part name and renames, so a reader never meets a half-written file under the
// final name. A failed write can leave the .part file behind; no entry expects that name, so prune
// removes it.
bool writeText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    // An error here is not checked on its own: without the folder the stream cannot open, and the
    // test of the stream below returns false.
    fs::create_directories(path.parent_path(), ec);
    const fs::path part = path.string() + ".part";
    {
        // The inner scope closes the stream before the rename, so buffered text has been handed
        // over by the time the file gets its final name.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            return false;
        }
    }
    fs::rename(part, path, ec);
    return !ec;
}

bool savePicture(const Canvas& canvas, const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const std::string part = path.string() + ".part";
    // The format has to come from the final path, since the name actually written ends in .part.
    // The match is exact: ".jpg" gives a JPEG of quality 90, and any other ending, ".JPG"
    // included, gives a PNG.
    const bool jpeg = path.extension() == ".jpg";
    const int rc =
        jpeg ? IMG_SaveJPG(canvas.surface(), part.c_str(), 90) : IMG_SavePNG(canvas.surface(), part.c_str());
    if (rc != 0) {
        return false;
    }
    fs::rename(part, path, ec);
    return !ec;
}

// Turns a channel of 0 to 255 into a share of 1 with three decimals: 255 gives "1.000", 140 gives
// "0.549" and 0 gives "0.000".
std::string rgbaComponent(std::uint8_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.3f", v / 255.0);
    return buf;
}

// Decides whether run insists on the colour font. A glyph that names one of the generator's own
// drawings counts as well, so a manifest with only such glyphs still needs the font.
bool usesSymbols(const Manifest& m) {
    auto any = [](const PictureEntry& p) { return !p.glyphs.empty(); };
    for (const auto& a : m.atlases) {
        if (std::any_of(a.frames.begin(), a.frames.end(), any)) {
            return true;
        }
    }
    return std::any_of(m.pictures.begin(), m.pictures.end(),
                       [&](const FilePicture& f) { return any(f.picture); });
}

// Meant for a single run: the report and the expected paths start empty and are never reset. The
// mutex is not recursive, so fresh, made and fail must not call one another while holding it.
class Writer {
public:
    Writer(const Manifest& m, const PackOptions& o)
        : manifest_(m),
          options_(o),
          cache_((fs::path(o.cacheDir) / "state.tsv").string()),
          fonts_(o.fontPath),
          symbols_(o.symbolFontPath) {}

    PackReport run();

private:
    void checkGlyphs();
    void planSounds(std::vector<Job>& jobs);
    void shareSound(const std::string& name, const std::string& key);
    void writePictures();
    void writeAtlases();
    void writeParticles();
    void writeData();
    void prune();
    bool fresh(const std::string& path, const std::string& key);
    void made(const std::string& path, const std::string& key);
    void fail(const std::string& what);

    // Both are references, so the manifest and the options must outlive the Writer; writePack
    // keeps to this by running a temporary within the call.
    const Manifest& manifest_;
    const PackOptions& options_;
    BuildCache cache_;
    Fonts fonts_;
    SymbolFont symbols_;
    std::string fingerprint_;
    std::mutex mutex_;  // the sound thread records into the cache and the report too
    PackReport report_;
    // Paths relative to the pack folder, with forward slashes, filled by fresh alone. A file whose
    // path is not a key here is deleted by prune.
    std::map<std::string, bool> expected_;
};

// Has to be called for every file of every entry, even one that will fail later: marking the path
// as expected is what keeps prune from deleting the previous good file.
bool Writer::fresh(const std::string& path, const std::string& key) {
    std::lock_guard lock(mutex_);
    expected_[path] = true;
    if (cache_.upToDate(options_.packDir, path, key)) {
        ++report_.upToDate;
        return true;
    }
    return false;
}

// Call it only once the file is in place under its final name. A failed entry never gets here, so
// its new key stays unrecorded and the next run tries again.
void Writer::made(const std::string& path, const std::string& key) {
    std::lock_guard lock(mutex_);
    cache_.record(path, key);
    ++report_.made;
}

void Writer::fail(const std::string& what) {
    std::lock_guard lock(mutex_);
    report_.errors.push_back(what);
}

// A code point the font has no picture for would come out as an empty box: refuse it by name.
void Writer::checkGlyphs() {
    // Returning leaves only this lambda, so each picture reports its first problem and the
    // remaining pictures are still checked. The errors are added without the lock because the
    // sound thread has not started yet.
    auto check = [&](const PictureEntry& p) {
        for (const Glyph& g : p.glyphs) {
            if (!g.drawing.empty() && !hasDrawing(g.drawing)) {
                report_.errors.push_back(p.name + ": the generator has no drawing named \"" + g.drawing +
                                         "\"");
                return;
            }
            if (const std::optional<std::string> missing = symbols_.lacks(g)) {
                report_.errors.push_back(p.name + ": the colour font has no glyph for " + *missing);
                return;
            }
        }
    };
    for (const auto& atlas : manifest_.atlases) {
        std::for_each(atlas.frames.begin(), atlas.frames.end(), check);
    }
    for (const auto& file : manifest_.pictures) {
        check(file.picture);
    }
}

// Runs before the sound thread starts. It fills the job list with the sounds whose key changed;
// the tools themselves run later, in runJobs.
void Writer::planSounds(std::vector<Job>& jobs) {
    const fs::path work = fs::path(options_.cacheDir) / "work";
    fs::create_directories(work);
    int n = 0;
    for (const auto& sound : manifest_.sounds) {
        const fs::path out = fs::path(options_.packDir) / sound.name;
        const std::string part = out.string() + ".part";
        // The counter rises for every sound, up to date or not, so no two sounds share a work file
        // name: the first gets "sound0", the next "sound1".
        SoundPlan plan = planSound(sound, (work / ("sound" + std::to_string(n++))).string(), part);
        if (fresh(sound.name, plan.key)) {
            continue;
        }
        // When sounds come from another pack, no job is queued at all: each stale sound is linked
        // or copied right here.
        if (!options_.soundsFrom.empty()) {
            shareSound(sound.name, plan.key);
            continue;
        }
        Job job;
        job.label = sound.name;
        job.steps = plan.steps;
        // The path and the plan are captured by value, because both are locals of this loop turn
        // and the job runs after the loop has ended.
        job.start = [out, plan] {
            std::error_code ec;
            fs::create_directories(out.parent_path(), ec);
            // A plan without a text file needs only its output folder.
            if (plan.textFile.empty()) {
                return true;
            }
            std::ofstream text(plan.textFile, std::ios::trunc);
            text << plan.text << '\n';
            return static_cast<bool>(text);
        };
        // Temporaries go first, so they are cleaned up even when the rename fails. The sound is
        // recorded only after the rename, and made takes the lock because this can run beside the
        // picture work.
        job.finish = [this, out, plan, name = sound.name] {
            std::error_code ec;
            for (const auto& t : plan.temporaries) {
                fs::remove(t, ec);
            }
            fs::rename(plan.produced, out, ec);
            if (ec) {
                return false;
            }
            made(name, plan.key);
            return true;
        };
        jobs.push_back(std::move(job));
    }
}

// The same sound in a second look: a hard link to the first pack's file (a copy where links
// cannot be made), so the sound tools run once for both.
void Writer::shareSound(const std::string& name, const std::string& key) {
    // The other pack must already hold this sound, otherwise both the link and the copy fail and
    // the entry is reported. As the two packs may share one file on disk, a sound must be replaced
    // by rename and not edited in place, or the change would show in both.
    const fs::path from = fs::path(options_.soundsFrom) / name;
    const fs::path out = fs::path(options_.packDir) / name;
    const fs::path part = out.string() + ".part";
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    // A hard link cannot be made over an existing name, so a leftover .part file has to go first.
    fs::remove(part, ec);
    fs::create_hard_link(from, part, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(from, part, ec);
    }
    if (!ec) {
        // If the target is already a link to the same file, a POSIX rename succeeds and leaves
        // both names; prune then removes the .part one.
        fs::rename(part, out, ec);
    }
    if (ec) {
        fail(name + ": cannot be taken from " + from.string() + " (" + ec.message() + ")");
        return;
    }
    made(name, key);
}

void Writer::writePictures() {
    for (const auto& file : manifest_.pictures) {
        // The fingerprint comes first in the key, so a changed font, look or executable redraws
        // every picture even when its entry is the same.
        Hasher key;
        key.add(fingerprint_);
        addPicture(key, file.picture);
        if (fresh(file.picture.name, key.hex())) {
            continue;
        }
        const auto canvas = renderPicture(file.picture, fonts_, symbols_, options_.look);
        if (!canvas || !savePicture(*canvas, fs::path(options_.packDir) / file.picture.name)) {
            fail(file.picture.name + ": cannot draw or save (" + IMG_GetError() + ")");
            continue;
        }
        made(file.picture.name, key.hex());
    }
}

void Writer::writeAtlases() {
    for (const auto& atlas : manifest_.atlases) {
        Hasher key;
        key.add(fingerprint_).add(atlas.name);
        for (const auto& f : atlas.frames) {
            addPicture(key, f);
        }
        // Both calls are made before the test on purpose. Written as one && expression, a stale
        // picture would skip the call for the list, its path would not be expected, and prune
        // would delete it.
        const bool pictureFresh = fresh(atlas.picturePath(), key.hex());
        const bool listFresh = fresh(atlas.plistPath(), key.hex());
        if (pictureFresh && listFresh) {
            continue;
        }
        // Sizes go in frame order, and places[i] is read back as the position of frames[i], so the
        // two must stay in step.
        std::vector<std::pair<int, int>> sizes;
        for (const auto& f : atlas.frames) {
            sizes.emplace_back(f.width, f.height);
        }
        const std::optional<Packing> packing = packRects(sizes);
        if (!packing) {
            fail(atlas.name + ": frames do not fit in one 4096 x 4096 picture");
            continue;
        }
        Canvas sheet(packing->width, packing->height);
        std::vector<PlacedFrame> placed;
        // Once ok is false the remaining steps are skipped: a frame that cannot be drawn means
        // neither picture nor list is written, and neither key is recorded.
        bool ok = sheet.surface() != nullptr;
        for (std::size_t i = 0; ok && i < atlas.frames.size(); ++i) {
            const auto frame = renderPicture(atlas.frames[i], fonts_, symbols_, options_.look);
            if (!frame) {
                ok = false;
                break;
            }
            sheet.copyFrom(*frame, packing->places[i].x, packing->places[i].y);
            placed.push_back(PlacedFrame{atlas.frames[i].name, packing->places[i].x, packing->places[i].y,
                                         atlas.frames[i].width, atlas.frames[i].height});
        }
        // Only the file name, since the list lies beside its picture:
        // "BuyClothes/image/s98ImgOne.png" becomes "s98ImgOne.png".
        const std::string textureFile = fs::path(atlas.picturePath()).filename().string();
        ok = ok && savePicture(sheet, fs::path(options_.packDir) / atlas.picturePath()) &&
             writeText(fs::path(options_.packDir) / atlas.plistPath(),
                       writePlist(atlasPlist(placed, textureFile, packing->width, packing->height)));
        if (!ok) {
            fail(atlas.name + ": cannot draw or save the atlas");
            continue;
        }
        made(atlas.picturePath(), key.hex());
        made(atlas.plistPath(), key.hex());
    }
}

void Writer::writeParticles() {
    for (const auto& p : manifest_.particles) {
        const std::string text = writePlist(particlePlist(p));
        // The key is the hash of the finished text, without the fingerprint, so a new font or
        // executable that yields the same text leaves the file alone. The leading word keeps
        // particle and data keys apart.
        const std::string key = Hasher().add(std::string("particle")).add(text).hex();
        if (fresh(p.name, key)) {
            continue;
        }
        if (!writeText(fs::path(options_.packDir) / p.name, text)) {
            fail(p.name + ": cannot be written");
            continue;
        }
        made(p.name, key);
    }
}

void Writer::writeData() {
    for (const auto& d : manifest_.data) {
        const std::string text = writePlist(d.root);
        const std::string key = Hasher().add(std::string("data")).add(text).hex();
        if (fresh(d.name, key)) {
            continue;
        }
        if (!writeText(fs::path(options_.packDir) / d.name, text)) {
            fail(d.name + ": cannot be written");
            continue;
        }
        made(d.name, key);
    }
}

// Deletes every file in the pack folder that no entry claimed, including files put there by hand,
// so the folder must belong to the pack alone. A manifest with no entries and no errors empties
// it.
void Writer::prune() {
    // Paths are collected first and removed afterwards, so the folder does not change under the
    // iterator.
    std::vector<fs::path> stale;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(options_.packDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() && !it->is_symlink()) {
            continue;
        }
        // Forward slashes, to match the names as the manifest writes them.
        const std::string relative = fs::relative(it->path(), options_.packDir).generic_string();
        if (!expected_.contains(relative)) {
            stale.push_back(it->path());
        }
    }
    for (const auto& path : stale) {
        if (fs::remove(path, ec)) {
            ++report_.removed;
        }
    }
    // Folders left empty by the removal, deepest first.
    std::vector<fs::path> folders;
    for (auto it = fs::recursive_directory_iterator(options_.packDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory()) {
            folders.push_back(it->path());
        }
    }
    // A folder's path is always longer than its parent's, so sorting by length puts "a/b/c" before
    // "a/b" before "a". A parent whose last subfolder has just been removed is then found empty in
    // its turn.
    std::sort(folders.begin(), folders.end(),
              [](const fs::path& a, const fs::path& b) { return a.string().size() > b.string().size(); });
    for (const auto& f : folders) {
        if (fs::is_empty(f, ec)) {
            fs::remove(f, ec);
        }
    }
}

// The checks up to the glyphs return before any file of the pack is touched, so a broken manifest
// or a missing font leaves the existing pack as it is.
PackReport Writer::run() {
    if (!manifest_.errors.empty()) {
        report_.errors = manifest_.errors;
        return report_;
    }
    if (!fonts_.ok()) {
        report_.errors.push_back("font " + options_.fontPath + " cannot be opened: " + TTF_GetError());
        return report_;
    }
    if (usesSymbols(manifest_) && !symbols_.open()) {
        report_.errors.push_back("colour font " + options_.symbolFontPath + " cannot be opened: " +
                                 TTF_GetError() + " (Debian package fonts-noto-color-emoji)");
        return report_;
    }
    checkGlyphs();
    if (!report_.errors.empty()) {
        return report_;
    }
    std::error_code ec;
    fs::create_directories(options_.packDir, ec);
    fs::create_directories(options_.cacheDir, ec);
    // A font update redraws the pictures; its size and time stand in for its 10 MB of content.
    auto stamp = [&ec](const std::string& path) {
        const auto size = fs::file_size(path, ec);
        const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
        return path + ":" + std::to_string(ec ? 0 : size) + ":" + std::to_string(ec ? 0 : time);
    };
    // Must be set before writePictures and writeAtlases, which start their keys with it.
    // /proc/self/exe is Linux's link to the running program, so a rebuild that changes the binary
    // redraws the pictures.
    fingerprint_ = Hasher()
                       .add(std::string(kPictureVersion))
                       .add(std::string(options_.look == Look::child ? "child" : "labelled"))
                       .add(hashFile("/proc/self/exe"))
                       .add(stamp(options_.fontPath))
                       .add(options_.symbolFontPath.empty() ? std::string() : stamp(options_.symbolFontPath))
                       .hex();

    std::vector<Job> jobs;
    planSounds(jobs);
    std::vector<std::string> soundFailures;
    // The thread uses jobs and soundFailures by reference; neither may be touched on this side
    // until the join.
    std::thread sounds([&] { soundFailures = runJobs(jobs, options_.jobs, options_.cacheDir); });
    writePictures();
    writeAtlases();
    writeParticles();
    writeData();
    sounds.join();
    report_.errors.insert(report_.errors.end(), soundFailures.begin(), soundFailures.end());

    // Only after the join: a sound still being made has a .part file in the pack that nobody
    // expects, and pruning earlier could delete it.
    prune();
    cache_.keepOnly(expected_);
    // Saved even when some entries failed, so the work recorded by made is kept.
    if (!cache_.save()) {
        report_.errors.push_back("cannot save the cache state in " + options_.cacheDir);
    }
    return report_;
}

}  // namespace

// Builds the dictionary that writeParticles both hashes and writes, so a changed value, key or
// order here rewrites the particle files. Settings that ParticleEntry has no field for are fixed,
// mostly at zero.
PlistNode particlePlist(const ParticleEntry& p) {
    std::vector<PlistEntry> e;
    auto real = [&](const char* key, double v) { e.emplace_back(key, plistReal(v)); };
    auto integer = [&](const char* key, long long v) { e.emplace_back(key, plistInteger(v)); };
    auto color = [&](const char* prefix, Rgba c) {
        for (const auto& [channel, value] :
             {std::pair{"Red", c.r}, {"Green", c.g}, {"Blue", c.b}, {"Alpha", c.a}}) {
            // The node is made as a real for its type, then its text is replaced by the
            // three-decimal form. A start colour with green 230 gives the key "startColorGreen"
            // with "0.902".
            PlistNode n = plistReal(0);
            n.text = rgbaComponent(value);
            e.emplace_back(std::string(prefix) + channel, n);
        }
    };
    real("duration", p.duration);
    integer("maxParticles", p.count);
    real("particleLifespan", p.life);
    real("particleLifespanVariance", p.lifeVariance);
    real("angle", p.angle);
    real("angleVariance", p.angleVariance);
    real("speed", p.speed);
    real("speedVariance", p.speedVariance);
    real("gravityx", p.gravity[0]);
    real("gravityy", p.gravity[1]);
    real("radialAcceleration", 0);
    real("radialAccelVariance", 0);
    real("tangentialAcceleration", 0);
    real("tangentialAccelVariance", 0);
    color("startColor", p.start);
    color("startColorVariance", Rgba{0, 0, 0, 0});
    color("finishColor", p.finish);
    color("finishColorVariance", Rgba{0, 0, 0, 0});
    real("startParticleSize", p.size);
    real("startParticleSizeVariance", p.sizeVariance);
    real("finishParticleSize", p.finishSize);
    real("finishParticleSizeVariance", 0);
    integer("emitterType", p.emitterType);
    real("sourcePositionx", 0);
    real("sourcePositiony", 0);
    real("sourcePositionVariancex", p.positionVariance[0]);
    real("sourcePositionVariancey", p.positionVariance[1]);
    real("rotationStart", 0);
    real("rotationStartVariance", 0);
    real("rotationEnd", 0);
    real("rotationEndVariance", 0);
    real("maxRadius", 0);
    real("maxRadiusVariance", 0);
    real("minRadius", 0);
    real("rotatePerSecond", 0);
    real("rotatePerSecondVariance", 0);
    integer("blendFuncSource", 770);
    integer("blendFuncDestination", 1);
    e.emplace_back("textureFileName", plistString("pubparticle.png"));
    return plistDict(std::move(e));
}

// Frames are copied whole and upright into the sheet, hence the zero offset, no rotation and a
// source size equal to the frame's. A 64 x 32 frame at 10,20 gets the frame "{{10,20},{64,32}}"
// and the source size "{64,32}".
PlistNode atlasPlist(const std::vector<PlacedFrame>& frames, const std::string& textureFileName, int width,
                     int height) {
    std::vector<PlistEntry> entries;
    for (const auto& f : frames) {
        // Large enough for any int: four numbers of at most 11 characters, 9 of punctuation and
        // the end mark make 54, and the size text needs at most 26.
        char rect[96], size[48];
        std::snprintf(rect, sizeof rect, "{{%d,%d},{%d,%d}}", f.x, f.y, f.w, f.h);
        std::snprintf(size, sizeof size, "{%d,%d}", f.w, f.h);
        entries.emplace_back(f.name, plistDict({{"frame", plistString(rect)},
                                                {"offset", plistString("{0,0}")},
                                                {"rotated", plistBool(false)},
                                                {"sourceSize", plistString(size)}}));
    }
    char size[48];
    std::snprintf(size, sizeof size, "{%d,%d}", width, height);
    PlistNode framesNode = plistDict(std::move(entries));
    return plistDict({{"frames", framesNode},
                      {"metadata", plistDict({{"format", plistInteger(2)},
                                              {"size", plistString(size)},
                                              {"textureFileName", plistString(textureFileName)}})}});
}

PackReport writePack(const Manifest& manifest, const PackOptions& options) {
    return Writer(manifest, options).run();
}

}  // namespace assetgen
