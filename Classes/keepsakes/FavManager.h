#pragma once
// The favorites store: the photos the player keeps in the in-game gallery.
//
// Each favorite is a PNG in the favorites folder (storage path + "/velpinox/favorite/") and an
// entry of the index "favadata.plist" in the engine's writable directory: a property-list
// dictionary, in list order, from the favorite's number (its tag, as decimal text) to the
// photo's file name. Photo names are "fav_N.png": N is 0 while the list is empty and the
// counter (the highest tag in use) otherwise, or the next free number after it, so a new
// photo never takes the name of a file in the folder, listed or not. A new favorite's tag is
// the counter + 1, or the lowest free tag once the highest possible is in use.
//
// The photos on disk are what counts; the index only orders them. At start (loadFavdata):
// - half-written temporary files ("fav_N.png.tmp", "favadata.plist.tmp") and photos whose
//   deletion was under way ("fav_N.png.deleted") are removed, and such a deletion's entry
//   goes (the child had confirmed it);
// - an entry is kept when its key is a plain decimal number from 1 to 2147483647 (no sign,
//   space, leading zero or exponent), its value a photo name ("fav_" + digits + ".png") of
//   a regular file in the folder, and neither repeats an earlier entry; every other entry is
//   dropped with a log line. A cut or garbled index still gives every entry it holds;
// - photos in the folder that no kept entry names are taken back in after the listed ones,
//   in the order of their numbers, with new tags.
// Whenever any other entry was dropped, the index as it was is first copied aside as
// "favadata.plist.broken-N" (an index that cannot be read at all is renamed so), and nothing
// is written over it until that copy exists; then the index is written as loaded. The index
// is read only when it is a regular file (never a link) of at most kMaxIndexBytes.
//
// Writes are atomic and happen after every addition and removal and when the application
// goes to the background. A removal sets the photo aside ("fav_N.png.deleted"), writes the
// index and then deletes it, so a kill at any moment leaves the favorite either listed with
// its photo or gone for good; only a regular file is deleted.
//
// The manager owns its array and the FavItems in it. Callers take the photo path, write the
// photo there, then add the entry, with no other addition in between:
//
//     FavManager* favs = FavManager::getInstance();
//     std::string path = favs->getfavItemName();
//     if (image->savePng(path, true)) favs->addFavItem(path);
//     for (lark::Ref* r : *favs->getAllFavs()) { auto* item = static_cast<FavItem*>(r); ... }
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/Ref.h"
#include "utils/SingleTon.h"

namespace lark {
class Array;
class Image;
}  // namespace lark

/// One favorite: its photo's file name inside the favorites folder and its number.
class FavItem : public lark::Ref {
public:
    FavItem(const std::string& name, int tag) : name_(name), tag_(tag) {}

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    /// Where the photo lies; "" when the name is no photo name.
    std::string getPhotoPath() const;
    /// The photo, decoded; autoreleased. Null (logged) when it cannot be read. Given a box,
    /// a photo much larger than it is reduced while it is read (see Image::initWithFileFitting).
    lark::Image* getImage(int maxWidth = 0, int maxHeight = 0);
    /// The same for a path from getPhotoPath(), on any thread (it touches neither the store
    /// nor GL): a new image that the caller releases, or null. Only a regular file of at most
    /// kMaxPhotoBytes is read; a link, a FIFO, a device or a larger file is refused (logged).
    static lark::Image* readPhoto(const std::string& path, int maxWidth, int maxHeight);
    /// A photo's bytes never need more than its pixels would (Image::kMaxPixels, RGBA).
    static const size_t kMaxPhotoBytes;

private:
    std::string name_;
    int tag_;
};

class FavManager : public SingleTon<FavManager> {
public:
    /// An index of tens of thousands of entries fits; a larger file is not read.
    static constexpr size_t kMaxIndexBytes = 4u << 20;
    /// Suffix of a photo whose deletion is under way; the start never takes it back.
    static constexpr const char* kDeletingSuffix = ".deleted";

    /// Replaces the list with the photos of the folder, in the index's order (see above).
    void loadFavdata();
    /// Writes the index (atomically). False when it could not be written.
    bool saveData();
    /// The full path for the next photo. Changes nothing.
    std::string getfavItemName();
    /// Appends the entry for the photo just written at getfavItemName()'s path and writes the
    /// index. The argument is not used: the name follows from the numbering. False, with the
    /// list and the numbering as they were, when the index cannot be written: a favorite that
    /// would vanish at the next start is not announced as kept.
    bool addFavItem(const std::string& name);
    /// The favorites in list order; the store's own array, not to be changed by callers.
    lark::Array* getAllFavs();
    /// Takes the favorite at `index` out of the list, writes the index and then deletes the
    /// photo. False, with the list, the index and the photo unchanged, when the index is out
    /// of range, the photo's path holds anything but a regular file, or the index cannot be
    /// written. A photo already gone is no failure.
    bool removeFavByIndex(int index);

    /// The favorites folder, ending with '/'; created with its parent when first needed and
    /// again at each load.
    const std::string& getFavoritesFolder();
    /// Where the index lives.
    std::string getIndexPath() const;
    /// The highest number in use (0 until an index was read or a photo found).
    int getCounter() const { return counter_; }

    /// A name the index may give a photo: "fav_" + decimal digits + ".png", nothing else.
    static bool isFavoritePhotoName(const std::string& name);
    /// An index key the store can use: decimal digits without a leading zero, 1 to
    /// 2147483647. False for anything else.
    static bool readTag(const std::string& key, int& tag);

protected:
    // Protected rather than private so tests can start from a store that never read an index.
    friend class SingleTon<FavManager>;
    FavManager();
    ~FavManager() override;

private:
    struct Entry;
    enum class IndexState { Missing, Unreadable, Damaged, Whole };
    void resolveFolders();
    /// Removes what kills left half-done; gives the photos whose deletion was under way.
    std::unordered_set<std::string> removeLeftovers();
    IndexState readIndex(std::vector<Entry>& entries);
    void takeBackUnlisted();
    int nextPhotoNumber() const;
    int nextTag() const;
    bool isRegularPhoto(const std::string& name) const;
    void append(const std::string& name, int tag);
    /// Writes the index as read, once its dropped entries are set aside.
    void repairIndex();
    bool setIndexAside(bool copy);
    void recount();

    int counter_ = 0;
    int handedOut_ = -1;   // the number getfavItemName() gave for the photo being added
    int discarded_ = -1;   // a photo whose addition failed: not kept, so it may be reused
    bool asidePending_ = false;   // the index on disk must be set aside before it is replaced
    std::string asideBytes_;      // its bytes, for the copy
    bool asideRead_ = false;      // they were read (else the file itself is renamed aside)
    lark::Array* allFavs_ = nullptr;
    std::string folder_;
};
