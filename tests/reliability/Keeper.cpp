// A process that keeps favorites and changes settings as fast as it can, the game's own way,
// until it is killed. The kill test runs it, kills it at random moments and checks the files.
//
//     reliability_keeper DIR
//
// Everything lives in DIR/writable/ (the photos too: there is no host here to give a storage
// path). Standard output gets one line per step, written only once the step is complete:
//   start LEVEL COUNT          the settings and favorites as loaded
//   setting LEVEL              foodLevel = LEVEL and isMusicOpen = LEVEL is odd, flushed
//   adding NAME LEVEL          a photo of LEVEL's colour is about to be written as NAME
//   fav TAG NAME LEVEL         the photo is written and the favorite added (index saved)
//   removing TAG               the first favorite is about to be removed
//   removed TAG                it is removed (index saved, then the photo deleted)
#include <cstdarg>
#include <cstdio>
#include <string>

#include "KeeperColours.h"
#include "base/Array.h"
#include "keepsakes/FavManager.h"
#include "render/Image.h"
#include "support/FileUtils.h"
#include "support/Settings.h"

namespace {

// Every other step removes a favorite again: the list stays short, and kills land in
// removals as often as in additions.
constexpr int kRemoveEvery = 2;

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: reliability_keeper DIR\n");
        return 2;
    }
    lark::FileUtils::instance()->setWritablePath(std::string(argv[1]) + "/writable/");
    lark::AutoreleasePool::push();
    FavManager* favs = FavManager::getInstance();
    favs->loadFavdata();
    lark::Settings* settings = lark::Settings::instance();
    int level = settings->getInt("foodLevel", 0);
    say("start %d %zu\n", level, favs->getAllFavs()->count());

    for (int step = 1;; ++step) {
        ++level;
        settings->setInt("foodLevel", level);
        settings->setBool("isMusicOpen", level % 2 == 1);
        if (settings->flush()) say("setting %d\n", level);

        std::string path = favs->getfavItemName();
        std::string name = path.substr(path.find_last_of('/') + 1);
        say("adding %s %d\n", name.c_str(), level);
        lark::Image photo;
        if (photo.initWithColor(kPhotoSide, kPhotoSide, keeperColour(level)) && photo.savePng(path, true) &&
            favs->addFavItem(path)) {
            auto* added = static_cast<FavItem*>(favs->getAllFavs()->lastObject());
            say("fav %d %s %d\n", added->getTag(), added->getName().c_str(), level);
        }

        if (step % kRemoveEvery == 0 && favs->getAllFavs()->count() > 0) {
            int tag = static_cast<FavItem*>(favs->getAllFavs()->objectAtIndex(0))->getTag();
            say("removing %d\n", tag);
            if (favs->removeFavByIndex(0)) say("removed %d\n", tag);
        }
    }
}
