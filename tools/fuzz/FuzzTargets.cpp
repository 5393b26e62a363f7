/*
 * Feeds arbitrary bytes to the game's readers (property lists, particle files, settings,
 * favorites, JSON data, pictures) and checks rules the results must keep, such as a written file
 * reading back the same. Each fuzz function returns an empty string when its rules hold, which
 * includes input that is properly refused, and otherwise a sentence naming the broken rule. Those
 * that need files lay them out in a subfolder of one scratch folder, emptied for every input, and
 * point the process-wide FileUtils at it before a store loads. Because FileUtils, Settings,
 * DataManager and the texture cache are shared, two inputs must not run at once in one process.
 * The table at the end ties a name to its function.
 */
#include "FuzzTargets.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <map>
#include <mutex>
#include <thread>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "base/Array.h"
#include "base/Ref.h"
#include "data/DataFileReader.h"
#include "data/DataManager.h"
#include "keepsakes/FavManager.h"
#include "keepsakes/FavoriteLayer.h"
#include "nodes/ParticleSystem.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "support/FileUtils.h"
#include "support/PlistValue.h"
#include "support/PropertyList.h"
#include "support/Settings.h"

namespace picnic::fuzz {

namespace {

// Largest picture whose PNG round trip is checked; bigger ones are only decoded.
constexpr int kRoundTripSide = 256;
// Frames a particle system runs after it was read.
constexpr int kParticleFrames = 30;

std::string text(const uint8_t* data, size_t size) {
    // The length is passed along, so zero bytes inside the input stay in the string instead of
    // ending it.
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Makes the folder with mkdtemp, which writes the final name over the six X's in place; hence the
// writable, zero-terminated copy in a vector. A TMPDIR that is set but empty counts as unset. The
// result ends in a slash, so callers append names directly.
std::string makeScratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/picnic-fuzz-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        std::perror("picnic fuzz: mkdtemp");
        // There is no path to go on with, and an empty one would turn the later removals loose on
        // other folders.
        std::abort();
    }
    return std::string(buffer.data()) + "/";
}

void removeScratch();

// One private folder per process; each target works in its own subfolder of it. It goes at
// exit (registered after the path exists, so the path outlives the removal).
const std::string& scratch() {
    static const std::string dir = makeScratch();
    // Exit undoes registrations in reverse order. With these two lines swapped, the string would
    // be destroyed before removeScratch reads it.
    static const bool removedAtExit = std::atexit(removeScratch) == 0;
    (void)removedAtExit;
    return dir;
}

// Runs on a normal exit only: std::abort skips atexit handlers, so a run that ends in a reported
// failure leaves its files behind.
void removeScratch() {
    std::error_code ignored;
    // The overload with an error code does not throw for a file it cannot remove; an exception
    // leaving an exit handler would terminate the process.
    std::filesystem::remove_all(scratch(), ignored);
}

// An empty folder `name` inside the scratch folder: whatever an earlier input left there goes,
// folders, FIFOs and links included (links are removed, never followed).
std::string freshFolder(const std::string& name) {
    std::string dir = scratch() + name + "/";
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    lark::FileUtils::instance()->createDirectory(dir);
    return dir;
}

// Creates or replaces the file with exactly these bytes. Any failure aborts, since a check run
// against a half-laid file would report nonsense. The open follows links and waits on a FIFO
// without a reader, so callers must know that neither stands at the path.
void writeFile(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // One write may take fewer bytes than asked, so the loop goes on from where the last one
        // stopped.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += size_t(n);
    }
    ::close(fd);
}

// access follows links, so a link to nowhere counts as not existing.
bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The writer leaves out control characters XML cannot hold (by design, with a log line);
// values holding them cannot survive a save unchanged.
bool writable(const std::string& s) {
    for (char ch : s) {
        // Plain char may be signed; without the cast, the bytes of UTF-8 text from 0x80 up would
        // be negative and pass for control characters.
        unsigned char c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
    }
    return true;
}

// Walks the whole tree and stops at the first text that would lose a character. Dates are checked
// as text too, and so are dictionary keys, not just their values.
bool survivesWriting(const lark::PlistValue& v) {
    using Kind = lark::PlistValue::Kind;
    switch (v.kind()) {
        case Kind::String: return writable(v.asString());
        case Kind::Date: return writable(v.asString());
        case Kind::Array:
            for (const auto& e : v.elements())
                if (!survivesWriting(e)) return false;
            return true;
        case Kind::Dict:
            for (const auto& m : v.members())
                if (!writable(m.key) || !survivesWriting(m.value)) return false;
            return true;
        default: return true;
    }
}

// NaN is the one value that is not equal to itself.
bool hasNan(const lark::PlistValue& v) {
    using Kind = lark::PlistValue::Kind;
    if (v.kind() == Kind::Real) return std::isnan(v.asReal());
    // Neither loop asks for the kind first: they count on a value without elements or members
    // giving an empty range.
    for (const auto& e : v.elements())
        if (hasNan(e)) return true;
    for (const auto& m : v.members())
        if (hasNan(m.value)) return true;
    return false;
}

// A scope for autoreleased objects made while a target runs.
struct PoolScope {
    // Tying the pop to the scope covers every early return of a target. Declare it before the
    // objects that use the pool, so that it is popped after they are destroyed.
    PoolScope() { lark::AutoreleasePool::push(); }
    ~PoolScope() { lark::AutoreleasePool::pop(); }
};

}  // namespace

// Follows the value through two rounds: input to first, first to text, text to second, second to
// text again. A refused input is fine as long as it leaves no value in first.
std::string fuzzPlist(const uint8_t* data, size_t size) {
    lark::PlistValue first;
    if (!lark::parsePlist(text(data, size), first, "fuzz")) {
        if (!first.isNone()) return "a failed read left a value behind";
        return {};
    }
    // What we write, we must read back; a second round changes nothing more.
    std::string written = lark::writePlist(first);
    lark::PlistValue second;
    if (!lark::parsePlist(written, second, "fuzz-written"))
        return "a property list we wrote cannot be read back:\n" + written;
    // Left-out control characters may merge two keys; only the rest must come back unchanged.
    if (!survivesWriting(first)) return {};
    // A tree holding a NaN would fail this comparison even when read back perfectly, so it is
    // skipped there; the comparison of the two texts below still covers such a tree.
    if (!hasNan(first) && !(second == first)) return "a value changed across writing and reading";
    if (lark::writePlist(second) != written) return "writing what was read back gives another text";
    return {};
}

// Input that does not parse, or that the particle system refuses, is no failure here. Whatever it
// does accept must run without ever holding more live particles than its own total.
std::string fuzzParticles(const uint8_t* data, size_t size) {
    lark::PlistValue root;
    if (!lark::parsePlist(text(data, size), root, "fuzz")) return {};
    PoolScope pool;
    // Held in a variable rather than returned from the loop, so that a failure still passes the
    // release and the emptying of the cache below.
    std::string result;
    auto* system = new lark::ParticleSystem();
    if (system->initWithDictionary(root, "", "fuzz")) {
        // A fixed seed makes the same input give the same run, so a failure can be repeated.
        system->setRandomSeed(7);
        for (int frame = 0; frame < kParticleFrames; ++frame) {
            // Frames 0 to 14 run before the stop and 15 to 29 after it, so both the running and
            // the stopped system are updated.
            if (frame == kParticleFrames / 2) system->stopSystem();
            system->update(1.0f / 60);
            if (system->particleCount() > system->totalParticles()) {
                result = "more particles alive than the pool holds";
                break;
            }
        }
        // Restarting a system that has been stopped, or that broke off early, is one more path to
        // exercise.
        system->resetSystem();
    }
    system->release();
    // Embedded pictures are cached by the file's name; the next input must decode its own.
    lark::TextureCache::instance()->removeAllTextures();
    return result;
}

// Lays the input down as the settings file, reloads, and compares what the store did with an
// independent parse of the same bytes. Then it saves and reloads, and checks that the earlier
// values are unchanged. The writable path has to be set and the file written before reload,
// because the Settings object outlives the single input.
std::string fuzzSettings(const uint8_t* data, size_t size) {
    std::string dir = freshFolder("settings");
    lark::FileUtils::instance()->setWritablePath(dir);
    lark::Settings* settings = lark::Settings::instance();
    const std::string path = dir + lark::Settings::kFileName;
    const std::string bytes = text(data, size);
    writeFile(path, bytes);
    settings->reload();

    lark::PlistValue parsed;
    // Well-formed is not enough: a property list whose root is an array, say, has no keys and must
    // be set aside like a broken one.
    bool readable = lark::parsePlist(bytes, parsed, "fuzz") && parsed.isDict();
    // The game's own keys, through every getter.
    for (const char* key : {"canEatFood", "foodLevel", "isMusicOpen", "isSoundOpen"}) {
        // The answers are dropped on purpose. What counts is that each getter copes with whatever
        // type the input stored under the key.
        settings->getBool(key, true);
        settings->getInt(key, 1);
        settings->getFloat(key, 0.5f);
        settings->getDouble(key, 0.5);
        settings->getString(key, "x");
        settings->hasKey(key);
    }
    // Fails in both directions: a readable file must still be at its path after the reload, and an
    // unreadable one must have left it.
    if (readable != exists(path))
        return readable ? "a readable settings file was set aside" : "an unreadable settings file was kept";

    // Every value kept must come back after a save, next to a new one.
    std::vector<std::pair<std::string, std::string>> kept;
    if (readable) {
        using Kind = lark::PlistValue::Kind;
        for (const auto& m : parsed.members()) {
            Kind k = m.value.kind();
            bool stored = k == Kind::Bool || k == Kind::Integer || k == Kind::Real || k == Kind::String;
            // foodLevel is left out because it is overwritten below. Arrays, dictionaries and
            // dates are left out because the comparison goes through getString, and text with
            // control characters because a save would change it.
            if (!stored || m.key == "foodLevel" || !writable(m.key) || !writable(m.value.asString()))
                continue;
            // The default starts with a control character that writable refuses, so no text that
            // got this far can be mistaken for a lost key.
            kept.emplace_back(m.key, settings->getString(m.key, "\x01missing"));
        }
    }
    // This also gives an input that was set aside something to save, so the steps below run for
    // readable and unreadable files alike.
    settings->setInt("foodLevel", 3);
    if (!settings->flush()) return "the settings could not be saved";
    settings->reload();
    if (settings->getInt("foodLevel", 0) != 3) return "a saved setting did not come back";
    for (const auto& [key, value] : kept) {
        if (settings->getString(key, "\x01missing") != value)
            return "the setting \"" + key + "\" changed across a save: \"" + value + "\" became \"" +
                   settings->getString(key, "\x01missing") + "\"";
    }
    if (!exists(path)) return "the settings we saved were set aside when read again";
    return {};
}

namespace {

// A store of its own for each load, as at a fresh launch.
struct FreshStore : FavManager {};

// A copy of the number and name, so that a list can still be compared after its store is gone.
struct Listed {
    int tag;
    std::string name;
    bool operator==(const Listed& o) const { return tag == o.tag && name == o.name; }
};

// Keeps the store's order, so comparing two such lists also checks that the order survived. The
// cast relies on the array holding nothing but FavItem objects.
std::vector<Listed> listOf(FavManager& favs) {
    std::vector<Listed> out;
    for (lark::Ref* r : *favs.getAllFavs()) {
        auto* item = static_cast<FavItem*>(r);
        out.push_back({item->getTag(), item->getName()});
    }
    return out;
}

}  // namespace

// A failed read is not reported: the caller gets the string as readFile left it.
std::string readWhole(const std::string& path) {
    std::string bytes;
    lark::FileUtils::instance()->readFile(path, bytes);
    return bytes;
}

// Runs the input as the index of a folder that already holds five photos. The first store loads
// it, is checked for doubled numbers and names, saves, takes up to two new photos and saves again.
// A second store then has to load the same list, and the five photos must still hold their bytes.
std::string fuzzFavorites(const uint8_t* data, size_t size) {
    std::string dir = freshFolder("favorites");
    lark::FileUtils::instance()->setWritablePath(dir);
    PoolScope pool;
    const std::string input = text(data, size);
    std::string index;
    std::vector<Listed> loaded;
    // Photos the folder already holds, listed or not: nothing may write over them or delete them.
    const int kept[] = {0, 1, 2, 3, 7};
    // Each photo's path and bytes, for the comparison at the end. The gap between 3 and 7 matters:
    // a store that simply counted up past 6 would run into a number already taken.
    std::vector<std::pair<std::string, std::string>> photos;
    {
        // This block ends the first store before the second is made, so the second has only the
        // files to go by.
        FreshStore store;
        index = store.getIndexPath();
        const std::string folder = store.getFavoritesFolder();
        for (int n : kept) {
            photos.emplace_back(folder + "fav_" + std::to_string(n) + ".png", "kept photo " + std::to_string(n));
            writeFile(photos.back().first, photos.back().second);
        }
        writeFile(index, input);
        store.loadFavdata();
        loaded = listOf(store);
        std::set<int> tags;
        std::set<std::string> names;
        for (const Listed& item : loaded) {
            if (!FavManager::isFavoritePhotoName(item.name) || item.name.find('/') != std::string::npos)
                return "the index gave a favorite the name \"" + item.name + "\"";
            if (!tags.insert(item.tag).second) return "two favorites share a number";
            if (!names.insert(item.name).second) return "two favorites share a photo";
            if (item.tag > store.getCounter()) return "a favorite's number is above the counter";
        }
        // A full path, so it is checked for starting with the folder and then cut down to the bare
        // name.
        std::string next = store.getfavItemName();
        if (next.compare(0, folder.size(), folder) != 0) return "the next photo is outside the favorites folder";
        std::string nextName = next.substr(folder.size());
        if (!FavManager::isFavoritePhotoName(nextName)) return "the next photo has no photo name";
        if (names.count(nextName)) return "the next photo would overwrite " + nextName;
        int looked = 0;
        for (lark::Ref* r : *store.getAllFavs()) {
            // Four photos are enough to exercise the read, and the limit keeps an index with many
            // entries from slowing every run.
            if (++looked > 4) break;
            static_cast<FavItem*>(r)->getImage();   // the kept photos are no pictures: null, logged
        }
        store.saveData();

        // An index that was not read whole is kept, as it was, before anything replaces it.
        // (The photos of the folder that it does not list are taken back beside its entries.)
        lark::PlistValue parsed;
        // Works out from a separate parse whether the store took in every entry: entry i must have
        // become favorite i, with the same number and name. If the second of three entries is not
        // a string, whole turns false at i = 1 and the loop ends there.
        bool whole = lark::parsePlist(input, parsed, "fuzz") && parsed.isDict();
        for (size_t i = 0; whole && i < parsed.members().size(); ++i) {
            const lark::PlistValue::Member& m = parsed.members()[i];
            int tag = 0;
            whole = FavManager::readTag(m.key, tag) && i < loaded.size() && loaded[i].tag == tag &&
                    m.value.kind() == lark::PlistValue::Kind::String && loaded[i].name == m.value.asString();
        }
        if (!whole && readWhole(index + ".broken-1") != input)
            return "an index that was not read whole was written over without a copy";

        // A background and two new favorites, as the share bar adds them.
        for (int i = 0; i < 2 && store.getCounter() < INT32_MAX; ++i) {
            // Asked for again on each round, since adding the previous photo used up its name.
            // When the index already holds the largest int the loop adds nothing, as no higher
            // number exists.
            std::string path = store.getfavItemName();
            for (const auto& [kept, bytes] : photos)
                if (path == kept) return "a new photo would be written over " + kept;
            writeFile(path, "new photo");
            if (!store.addFavItem(path)) return "a new favorite could not be kept";
            // Refreshed after each addition, because the list compared after the second load must
            // be the one the last save wrote.
            loaded = listOf(store);
        }
        store.saveData();
    }
    for (const auto& [path, bytes] : photos) {
        if (!exists(path)) return "the kept photo " + path + " is gone";
        if (readWhole(path) != bytes) return "the kept photo " + path + " was written over";
    }
    FreshStore again;
    again.loadFavdata();
    if (!(listOf(again) == loaded)) return "the favorites changed across a save and a load";
    return {};
}

// Reads the text twice, first entry by entry and then through the data store, and compares the
// two. The first pass counts the entries that name a picture; the store must end up with exactly
// as many things.
std::string fuzzDataFiles(const uint8_t* data, size_t size) {
    const std::string json = text(data, size);
    // Starting at -1 lets index 0 through. The indexes must rise strictly, so a repeated one fails
    // as well, while a gap is allowed.
    int last = -1;
    bool ordered = true;
    int named = 0;
    DataFileReader::forEachEntryInText("fuzz.json", json, [&](const DataFileEntry& e) {
        if (e.index() <= last) ordered = false;
        last = e.index();
        if (DataManager::isPictureName(e.text("id"))) ++named;
        for (const char* name : {"x", "y", "x1", "y1", "x2", "y2"}) e.number(name);
        e.flag("hasTaken");
    });
    if (!ordered) return "entries were not visited in file order";

    // The data store reads the same text as both of its files.
    std::string root = freshFolder("data");
    lark::FileUtils* files = lark::FileUtils::instance();
    files->createDirectory(root + "configs");
    writeFile(root + "configs/otherthingsConfigs.json", json);
    writeFile(root + "configs/foodpositionConfig.json", json);
    files->setResourceRoot(root);
    DataManager* store = DataManager::getInstance();
    // Only the fork counts as taken, whatever the game's own state. It must be in place before
    // readAlldatas, and the check on the spoon below depends on it.
    store->setTakenItemsSource([] {
        ThingsDataItem fork;
        fork.name = "fork.png";
        return std::vector<ThingsDataItem>{fork};
    });
    store->readAlldatas();
    files->setResourceRoot("");
    store->setTakenItemsSource(nullptr);

    std::vector<ThingsDataItem> things = store->returnOtherPoointDatas();
    if (int(things.size()) != named)
        return "the data store read another number of things than the file names pictures";
    for (const ThingsDataItem& thing : things) {
        if (!DataManager::isPictureName(thing.name)) return "the data store kept a name that leads out of its folder";
    }
    for (const ThingsDataItem& thing : things) {
        if (thing.path.end != lark::Vec2(76, 280)) return "a thing's flight does not end over the basket";
        if (thing.path.control1 != thing.position) return "a thing's flight does not start at its shelf";
    }
    // A food may stay in the list for one of three reasons: it is already taken, it is the spoon,
    // or it also stands among the other things and so can still be packed.
    for (const ItemsInfo& item : store->returnChooseFoodDatas()) {
        if (!item.hasTaken && item.name != "spoon.png" && !store->isFoodinOtherPoint(item))
            return "the data store kept \"" + item.name + "\", which is neither packed nor packable";
        // The list above names the fork alone, so a taken spoon can only come from the store
        // treating the two as a pair.
        if (item.name == "spoon.png" && !item.hasTaken) return "the spoon does not count as packed with the fork";
    }
    return {};
}

// A picture that decodes must have four bytes for every pixel, and a small one must come through a
// PNG unchanged. That holds for JPEG input too: PNG loses nothing, and the comparison starts from
// the decoded pixels.
std::string fuzzImage(const uint8_t* data, size_t size) {
    PoolScope pool;
    lark::Image image;
    if (!image.initWithData(data, size)) {
        if (!image.empty()) return "a picture that failed to decode kept pixels";
        return {};
    }
    // The sides are widened before they are multiplied: 32768 x 32768 x 4 is already 2 to the
    // power 32, too much for an int.
    if (image.width() <= 0 || image.height() <= 0 ||
        image.byteSize() != size_t(image.width()) * size_t(image.height()) * 4)
        return "a decoded picture's size and pixels disagree";
    if (image.width() > kRoundTripSide || image.height() > kRoundTripSide) return {};
    std::vector<uint8_t> png;
    if (!image.encodePng(png, true)) return "a decoded picture cannot be encoded";
    lark::Image back;
    if (!back.initWithData(png.data(), png.size())) return "a picture we encoded cannot be decoded";
    if (back.pixels() != image.pixels()) return "a picture changed across encoding and decoding";
    return {};
}

// --- the gallery's reduced decode ------------------------------------------------------------

namespace {

// The same whole factor the reduced decode uses: the smallest that brings the picture within
// the box, when it is more than twice the box in either side.
int factorFor(int w, int h, int boxW, int boxH) {
    // With a box of 100 x 100, a picture of 200 x 200 is left alone. One of 250 x 90 is not: the
    // sides need 3 and 1, rounded up, so the factor is 3.
    if (w <= 2 * boxW && h <= 2 * boxH) return 1;
    int fw = (w + boxW - 1) / boxW, fh = (h + boxH - 1) / boxH;
    return std::max(fw, fh);
}

// Pictures whose every pixel is compared with the full decode; larger ones are checked by size.
constexpr long long kComparedPixels = 1 << 20;

}  // namespace

// Decodes the same picture whole and reduced and holds one against the other, once for a small box
// taken from the input and once for the gallery's page. The first two bytes choose the small box
// and the rest is the picture.
std::string fuzzGalleryPhoto(const uint8_t* data, size_t size) {
    if (size < 2) return {};
    // Each side comes out between 1 and 48: a byte of 47 gives 48, and 48 gives 1 again. A zero
    // here would be a division by zero in factorFor.
    const int smallW = 1 + data[0] % 48, smallH = 1 + data[1] % 48;
    const uint8_t* picture = data + 2;
    const size_t length = size - 2;
    PoolScope pool;
    lark::Image full;
    const bool decoded = full.initWithData(picture, length);
    // The offset 28 used below is 8 bytes of PNG signature, 4 of chunk length, 4 of chunk type and
    // the first 12 of IHDR's 13 bytes of data.
    const bool png = lark::Image::detectFormat(picture, length) == lark::Image::FileFormat::Png;
    // IHDR's last byte: rows that arrive in passes cannot be reduced as they come.
    const bool interlaced = png && length > 28 && picture[28] != 0;
    const int boxes[][2] = {{smallW, smallH}, {int(FavoriteLayer::kPageWidth), int(FavoriteLayer::kPageHeight)}};
    for (const auto& box : boxes) {
        const int factor = decoded ? factorFor(full.width(), full.height(), box[0], box[1]) : 1;
        lark::Image reduced;
        if (!reduced.initWithDataFitting(picture, length, box[0], box[1])) {
            if (!reduced.empty()) return "a photo the gallery could not read kept pixels";
            // Only one refusal of a readable picture is accepted: an interlaced PNG that would
            // have to be reduced.
            if (decoded && !(png && interlaced && factor > 1))
                return "the gallery refused a photo that reads whole";
            continue;
        }
        if (reduced.width() <= 0 || reduced.height() <= 0 ||
            reduced.byteSize() != size_t(reduced.width()) * size_t(reduced.height()) * 4)
            return "a reduced photo's size and pixels disagree";
        // A reduction stops reading after its last whole block, so a cut picture may read
        // reduced and not whole; there is nothing to compare it with.
        if (!decoded) continue;
        if (reduced.width() > full.width() || reduced.height() > full.height())
            return "a reduced photo is larger than the photo";
        // Exact pixels are demanded of PNG only. For other formats the size is checked when the
        // factor is 1, and otherwise just that the result is no larger than the picture.
        if (factor == 1 || !png) {
            if (factor == 1 && (reduced.width() != full.width() || reduced.height() != full.height()))
                return "a photo small enough for the page was reduced";
            if (factor == 1 && png && reduced.pixels() != full.pixels())
                return "a photo small enough for the page reads other pixels";
            continue;
        }
        // Only whole blocks count. For 250 x 90 and a factor of 3 the result is 83 x 30, and the
        // last column of the picture goes unused.
        int w = full.width() / factor, h = full.height() / factor;
        // A thin picture can have less than one block: 1000 x 2 in a box of 100 x 100 has factor
        // 10 and a height of 0. Such a picture is expected at full size.
        if (w < 1 || h < 1) w = full.width(), h = full.height();
        if (reduced.width() != w || reduced.height() != h)
            return "a reduced photo is " + std::to_string(reduced.width()) + "x" + std::to_string(reduced.height()) +
                   ", not " + std::to_string(w) + "x" + std::to_string(h);
        if (reduced.width() > box[0] && w != full.width()) return "a reduced photo does not fit its box";
        if (static_cast<long long>(full.width()) * full.height() > kComparedPixels || w == full.width()) continue;
        const uint8_t* src = full.pixels().data();
        const uint32_t area = uint32_t(factor) * uint32_t(factor);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    // Cannot overflow: a block is no larger than the picture, so it has at most 2
                    // to the power 20 pixels, and 255 times that fits in 32 bits.
                    uint32_t sum = 0;
                    for (int dy = 0; dy < factor; ++dy)
                        for (int dx = 0; dx < factor; ++dx)
                            sum += src[(size_t(y * factor + dy) * full.width() + size_t(x * factor + dx)) * 4 + c];
                    // The division drops the remainder, and the reduced decode must do the same: a
                    // sum of 26 over 9 pixels has to give 2, not 3.
                    if (reduced.pixels()[(size_t(y) * w + x) * 4 + c] != sum / area)
                        return "a reduced photo is not the photo averaged in blocks of " + std::to_string(factor);
                }
    }
    return {};
}

// --- the favorites folder as a whole -----------------------------------------------------------

namespace {

// Reads the input a byte at a time; past its end, zeros.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Zeros past the end mean that even an empty input describes a complete folder, so no length
    // check is needed while laying it out.
    uint8_t next() { return at < size ? data[at++] : 0; }
    std::string rest() {
        std::string out(reinterpret_cast<const char*>(data) + std::min(at, size), size - std::min(at, size));
        at = size;
        return out;
    }
    // Gives fewer bytes than asked when the input runs short.
    std::string take(size_t n) {
        n = std::min(n, size - std::min(at, size));
        std::string out(reinterpret_cast<const char*>(data) + at, n);
        at += n;
        return out;
    }
};

// What can stand at a name in the folder. A byte picks the kind by its position here, so inserting
// one in the middle changes what saved inputs mean.
enum class Kind { Picture, Garbage, Empty, Fifo, Folder, LinkOut, LinkOutFifo, LinkIn, LinkNowhere, LinkOutFolder };
// Must equal the number of kinds above: the byte is taken modulo this and cast to Kind, so a kind
// added without raising it would never be laid.
constexpr int kKinds = 10;

// A small picture, as a favorite's photo is: a PNG that decodes.
const std::string& goodPhoto() {
    static const std::string bytes = [] {
        lark::Image image;
        image.initWithColor(6, 4, {200, 120, 40, 255});
        std::vector<uint8_t> png;
        image.encodePng(png, true);
        return std::string(png.begin(), png.end());
    }();
    return bytes;
}

// Watches FIFOs while the store works. Each one is held open at both ends by this thread, with
// one byte waiting, so a reader never blocks on opening it. If the byte goes, the store read
// the FIFO; the thread then lets go, so that reader sees the end instead of waiting for ever.
// Opening a FIFO to look at it, and leaving it unread, is allowed.
class FifoWatch {
public:
    explicit FifoWatch(const std::vector<std::string>& fifos) {
        for (const std::string& path : fifos) {
            // Opened for both reading and writing, the FIFO needs no partner on the other side, so
            // this open does not wait either.
            int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0 && ::write(fd, "x", 1) == 1) held_.push_back({path, fd});
            else if (fd >= 0) ::close(fd);
        }
        // Started only once held_ is complete, since from here until the join that list belongs to
        // the watching thread and is used without a lock.
        thread_ = std::thread([this] { watch(); });
    }
    ~FifoWatch() { stop(); }
    void stop() {
        // Makes a second call harmless: the target stops the watch itself to read the result, and
        // the destructor stops it again.
        if (!thread_.joinable()) return;
        stopping_ = true;
        thread_.join();
        // One last pass after the join finds a byte that was taken since the thread last looked.
        look();
        for (auto& [path, fd] : held_)
            if (fd >= 0) ::close(fd);
    }
    /// The FIFOs the store read from.
    std::vector<std::string> read() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return read_;
    }

private:
    void look() {
        for (auto& [path, fd] : held_) {
            int waiting = 0;
            // FIONREAD tells how many bytes wait unread. While the byte is still there, or the
            // FIFO was already let go, there is nothing to note.
            if (fd < 0 || ::ioctl(fd, FIONREAD, &waiting) != 0 || waiting > 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            read_.push_back(path);
            ::close(fd);
            // Marks the FIFO as let go, so it is reported once and its descriptor is not closed
            // again in stop.
            fd = -1;
        }
    }
    void watch() {
        while (!stopping_) {
            look();
            // Also the rough limit on how long a reader hangs before the FIFO is let go.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::vector<std::pair<std::string, int>> held_;
    std::atomic<bool> stopping_{false};
    // Guards read_ alone, which the watching thread fills while read() may be called from another.
    mutable std::mutex mutex_;
    std::vector<std::string> read_;
    std::thread thread_;
};

// Every regular file under `dir` (links not followed), by path, with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& dir) {
    std::map<std::string, std::string> out;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Asked first because is_regular_file follows links. FIFOs fail the next test and so are
        // never opened, which could block here.
        if (it->is_symlink(error)) continue;
        if (it->is_regular_file(error)) out[it->path().string()] = readWhole(it->path().string());
    }
    return out;
}

// Names everything, including the links, FIFOs and folders that filesUnder passes over. Sorted,
// because the order of a directory walk is not fixed and two such lists get compared.
std::vector<std::string> entriesUnder(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        out.push_back(it->path().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Builds a favorites folder from the input, lets a store load it, add, remove and add again, and
// loads it once more. Nothing but the photo removed on purpose may be lost or changed, inside the
// folder or out. The input is a count, then three bytes per entry (name, kind, number; garbage
// adds a length and its bytes), then the byte choosing the removal, and the rest as index text.
std::string fuzzFavoritesFolder(const uint8_t* data, size_t size) {
    // A reader that finds the watcher gone must not end the process.
    static const bool pipesQuiet = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)pipesQuiet;
    std::string root = freshFolder("folder");
    const std::string writable = root + "writable/", outside = root + "outside/";
    lark::FileUtils* files = lark::FileUtils::instance();
    files->createDirectory(writable);
    files->createDirectory(outside);
    files->setWritablePath(writable);
    PoolScope pool;

    // What lies outside, where links may point: a file, a FIFO, a folder with a file.
    writeFile(outside + "target.png", "outside the favorites");
    ::mkfifo((outside + "pipe").c_str(), 0644);
    files->createDirectory(outside + "folder");
    writeFile(outside + "folder/inner.png", "inside a folder outside");

    std::string folder, index;
    {
        // Asked for its paths only, and gone before anything is laid in the folder.
        FreshStore probe;
        folder = probe.getFavoritesFolder();
        index = probe.getIndexPath();
    }
    std::vector<std::string> fifos{outside + "pipe"};
    Bytes in{data, size};
    std::string indexText;
    bool indexLaid = false;
    const int count = in.next() % 12;
    for (int e = 0; e < count; ++e) {
        // The three are read in this order, as written. Keeping numbers below 16 makes names meet
        // often, so a new photo is likely to find its number taken.
        const uint8_t what = in.next(), kindByte = in.next(), number = in.next() % 16;
        const std::string n = std::to_string(number);
        std::string path;
        switch (what % 6) {
            case 0: case 1: case 2: path = folder + "fav_" + n + ".png"; break;
            case 3: path = folder + "fav_" + n + ".png.tmp"; break;
            // The number picks the index itself or a file beside it: 3 gives the index, 4 its
            // ".tmp", and 5 the copy ".broken-1".
            case 4: path = index + (number % 3 == 0 ? "" : number % 3 == 1 ? ".tmp" : ".broken-" + std::to_string(number % 4)); break;
            default: path = folder + (number % 2 ? "favadata.plist" : "notes.txt"); break;
        }
        struct stat st;
        // lstat sees the link itself, so even a link to nowhere counts as taken. Otherwise
        // writeFile would follow it and create a file at its far end.
        if (::lstat(path.c_str(), &st) == 0) continue;   // one thing per name
        // Compared by path, whichever case above built it.
        if (path == index) indexLaid = true;
        switch (static_cast<Kind>(kindByte % kKinds)) {
            case Kind::Picture: writeFile(path, goodPhoto()); break;
            case Kind::Garbage: writeFile(path, in.take(in.next())); break;
            case Kind::Empty: writeFile(path, ""); break;
            case Kind::Fifo:
                ::mkfifo(path.c_str(), 0644);
                fifos.push_back(path);
                break;
            case Kind::Folder:
                files->createDirectory(path);
                // A good photo one level down, under a name that is really a folder: filesUnder
                // goes into folders, so its loss would be noticed.
                writeFile(path + "/fav_0.png", goodPhoto());
                break;
            case Kind::LinkOut: ::symlink((outside + "target.png").c_str(), path.c_str()); break;
            case Kind::LinkOutFifo: ::symlink((outside + "pipe").c_str(), path.c_str()); break;
            // A relative target is looked up from the folder the link stands in. Number 15 wraps
            // round to fav_0.png, and the target may or may not exist.
            case Kind::LinkIn: ::symlink(("fav_" + std::to_string((number + 1) % 16) + ".png").c_str(), path.c_str()); break;
            case Kind::LinkNowhere: ::symlink((root + "nowhere").c_str(), path.c_str()); break;
            case Kind::LinkOutFolder: ::symlink((outside + "folder").c_str(), path.c_str()); break;
        }
    }
    // Has to be read before rest() uses up the input.
    const int removeAt = in.next();
    // Where an entry already took the index's place it must stay: writing there could go through a
    // link to a file outside, or wait for ever on a FIFO.
    if (!indexLaid) writeFile(index, in.rest());

    // These three pictures of the disk are taken before the store first loads, so every later
    // difference is the store's doing.
    const std::map<std::string, std::string> outsideBefore = filesUnder(outside);
    const std::vector<std::string> outsideEntries = entriesUnder(outside);
    const std::map<std::string, std::string> photosBefore = filesUnder(folder);
    std::vector<Listed> listed;
    std::string removedName;
    std::vector<std::string> added;
    std::string problem;
    {
        // Must stand before the store touches the folder and outlast the second load: without it,
        // a store that opened a FIFO to read would hang the run.
        FifoWatch watch(fifos);
        {
            FreshStore store;
            store.loadFavdata();
            listed = listOf(store);
            for (lark::Ref* r : *store.getAllFavs())
                static_cast<FavItem*>(r)->getImage(int(FavoriteLayer::kPageWidth), int(FavoriteLayer::kPageHeight));
            lark::Image photo;
            photo.initWithColor(8, 8, {30, 160, 90, 255});
            // Returns what went wrong, or an empty string. A photo that could not be saved or was
            // not accepted is no failure; only one that passed both steps is expected at the next
            // load.
            auto addOne = [&] {
                std::string path = store.getfavItemName();
                if (path.compare(0, folder.size(), folder) != 0 || path.find('/', folder.size()) != std::string::npos)
                    return "the next photo " + path + " is not in the favorites folder";
                // The photo removed on purpose leaves its number free again.
                if (photosBefore.count(path) && path != folder + removedName)
                    return "the next photo would be written over " + path;
                if (photo.savePng(path, true) && store.addFavItem(path)) added.push_back(path.substr(folder.size()));
                return std::string();
            };
            problem = addOne();
            if (problem.empty() && store.getAllFavs()->count() > 0) {
                // Any byte falls on a favorite that exists: 200 with three favorites gives 2. The
                // test for an empty list above also prevents a division by zero.
                int at = removeAt % int(store.getAllFavs()->count());
                // Copied before the removal, after which the item may be gone.
                std::string name = static_cast<FavItem*>(store.getAllFavs()->objectAtIndex(size_t(at)))->getName();
                if (store.removeFavByIndex(at)) removedName = name;
            }
            // The second addition comes after the removal because the freed number may now be
            // given out again, the one case where addOne allows an earlier path.
            if (problem.empty()) problem = addOne();
        }
        if (problem.empty()) {
            FreshStore again;
            again.loadFavdata();
            std::set<std::string> names;
            for (const Listed& item : listOf(again)) names.insert(item.name);
            // Checked in one direction only: the second load may list more than the first, but
            // nothing listed before may be missing.
            for (const Listed& item : listed)
                if (item.name != removedName && !names.count(item.name))
                    problem = "the favorite " + item.name + " was no longer listed at the next start";
            for (const std::string& name : added)
                if (name != removedName && !names.count(name))
                    problem = "the new favorite " + name + " was not listed at the next start";
        }
        // Stopped before the result is read, so that its last pass is included.
        watch.stop();
        for (const std::string& fifo : watch.read())
            if (problem.empty()) problem = "the store read the FIFO " + fifo;
    }
    if (!problem.empty()) return problem;
    // Every file that was in the folder is there as it was, but the photo removed on purpose.
    const std::map<std::string, std::string> photosAfter = filesUnder(folder);
    // Goes through the old files only, so files the store added, such as a new index or photo, are
    // no failure.
    for (const auto& [path, bytes] : photosBefore) {
        // A half-written photo (".tmp") is no photo: the store may replace or remove it.
        if (path == folder + removedName || (path.size() > 4 && path.compare(path.size() - 4, 4, ".tmp") == 0)) continue;
        auto found = photosAfter.find(path);
        if (found == photosAfter.end()) return "the file " + path + " was lost";
        if (found->second != bytes) return "the file " + path + " was written over";
    }
    const std::map<std::string, std::string> outsideAfter = filesUnder(outside);
    for (const auto& [path, bytes] : outsideBefore) {
        auto found = outsideAfter.find(path);
        if (found == outsideAfter.end()) return "the file " + path + " outside the favorites folder was removed";
        if (found->second != bytes) return "the file " + path + " outside the favorites folder was written over";
    }
    if (entriesUnder(outside) != outsideEntries) return "something was made outside the favorites folder";
    return {};
}

// The row with a null name ends the table, as findTarget has no count to go by; new targets go
// above it.
const Target* targets() {
    static const Target all[] = {
        {"plist", fuzzPlist, "property lists: read, write, read again"},
        {"particles", fuzzParticles, "particle files, run for half a second"},
        {"settings", fuzzSettings, "the settings file"},
        {"favorites", fuzzFavorites, "the favorites index"},
        {"datafiles", fuzzDataFiles, "the JSON data files"},
        {"image", fuzzImage, "PNG and JPEG pictures"},
        {"gallery", fuzzGalleryPhoto, "a favorite's photo as the gallery reads it, reduced"},
        {"folder", fuzzFavoritesFolder, "the favorites folder: an index and files of any kind"},
        {nullptr, nullptr, nullptr},
    };
    return all;
}

// Names must match exactly, and an unknown one gives null, which the caller has to check. The
// pointer leads into a static table and stays good for the life of the process.
const Target* findTarget(const std::string& name) {
    for (const Target* t = targets(); t->name; ++t)
        if (name == t->name) return t;
    return nullptr;
}

}  // namespace picnic::fuzz
