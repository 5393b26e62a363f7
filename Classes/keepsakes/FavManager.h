#pragma once
// The favorites store: the photos the player keeps in the in-game gallery.
//
// Each favorite is a PNG in the favorites folder (storage path + "/velpinox/favorite/") and an
// entry of the index "favadata.plist" in the engine's writable directory: a property-list
// dictionary, in list order, from the favorite's number (its tag, as decimal text) to the
// photo's file name. Photo names are "fav_N.png": N is 0 while the list is empty and the
// counter (the highest tag in use) otherwise, so a new photo never takes the name of one
// still listed.
//
// Names read from the index are untrusted: only plain "fav_N.png" names are taken, so that no
// entry can make a removal reach outside its own photo; other entries, and repeats of a tag or
// a name, are skipped with a log line. A damaged index (a bad value, a cut-off or garbled
// file) still gives every entry that can be read; whenever something was left out, the file
// is first copied aside as "favadata.plist.broken-N", and nothing is written over it until
// that copy exists. A new photo never takes the name of a file already in the folder,
// listed or not. The index is replaced atomically after every addition and removal and when
// the application goes to the background; a removal writes the index before it deletes the
// photo, so a kill or a full disk never leaves an entry without its photo.
//
// The manager owns its array and the FavItems in it. Callers take the photo path, write the
// photo there, then add the entry, with no other addition in between:
//
//     FavManager* favs = FavManager::getInstance();
//     std::string path = favs->getfavItemName();
//     if (image->savePng(path, true)) favs->addFavItem(path);
//     for (lark::Ref* r : *favs->getAllFavs()) { auto* item = static_cast<FavItem*>(r); ... }
#include <string>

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

    /// The photo, decoded; autoreleased. Null (logged) when it cannot be read. Given a box,
    /// a photo much larger than it is reduced while it is read (see Image::initWithFileFitting).
    lark::Image* getImage(int maxWidth = 0, int maxHeight = 0);

private:
    std::string name_;
    int tag_;
};

class FavManager : public SingleTon<FavManager> {
public:
    /// Replaces the list with the index's readable entries; a missing index, or one with
    /// none, leaves it empty and the counter as it was.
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
    /// of range, the photo's path is a folder that cannot be opened, or the index cannot be
    /// written.
    bool removeFavByIndex(int index);

    /// The favorites folder, ending with '/'; created with its parent when first needed and
    /// again at each load.
    const std::string& getFavoritesFolder();
    /// Where the index lives.
    std::string getIndexPath() const;
    /// The highest number in use (0 until an index was read).
    int getCounter() const { return counter_; }

    /// A name the index may give a photo: "fav_" + decimal digits + ".png", nothing else.
    static bool isFavoritePhotoName(const std::string& name);

protected:
    // Protected rather than private so tests can start from a store that never read an index.
    friend class SingleTon<FavManager>;
    FavManager();
    ~FavManager() override;

private:
    void resolveFolders();
    int nextPhotoNumber();
    bool hasName(const std::string& name) const;
    /// Writes the index as read, once its damaged bytes are set aside.
    void repairIndex();
    bool setIndexAside(bool copy);
    void recount();

    int counter_ = 0;
    int handedOut_ = -1;   // the number getfavItemName() gave for the photo being added
    int discarded_ = -1;   // a photo whose addition failed: not kept, so it may be reused
    bool asidePending_ = false;   // the index on disk must be set aside before it is replaced
    std::string asideBytes_;      // its bytes, for the copy
    lark::Array* allFavs_ = nullptr;
    std::string folder_;
};
